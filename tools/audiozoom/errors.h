// errors.h - the two kinds of failure the tool reports, with their exit codes.
#ifndef AUDIOZOOM_ERRORS_H
#define AUDIOZOOM_ERRORS_H

#include <stdexcept>
#include <string>

namespace audiozoom {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // processing or I/O failure
inline constexpr int kExitUsage = 2;    // bad command line

// A bad command line: options, zoom values, OUT name. Exit code 2.
struct UsageError : std::runtime_error {
    explicit UsageError(const std::string &what) : std::runtime_error(what) {}
};

// A file that cannot be read, written or processed. Exit code 1.
struct Failure : std::runtime_error {
    explicit Failure(const std::string &what) : std::runtime_error(what) {}
};

}  // namespace audiozoom

#endif  // AUDIOZOOM_ERRORS_H
