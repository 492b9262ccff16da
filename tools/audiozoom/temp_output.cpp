// temp_output.cpp - the write-beside-then-rename discipline for OUT.
#include "temp_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "errors.h"

namespace audiozoom {

namespace {

// The temporary file being written, for the interrupt handler (a plain
// buffer: the handler may only call async-signal-safe functions).
char g_temp_path[4096];

void remember_temp(const std::string &path) {
    if (path.size() < sizeof g_temp_path) std::memcpy(g_temp_path, path.c_str(), path.size() + 1);
}

void forget_temp() { g_temp_path[0] = '\0'; }

// Installed with SA_RESETHAND | SA_NODEFER: the disposition is already the
// default again, so raise() ends the process with the same signal.
extern "C" void on_interrupt(int sig) {
    if (g_temp_path[0] != '\0') unlink(g_temp_path);
    raise(sig);
}

std::string errno_text() { return std::strerror(errno); }

}  // namespace

TempOutput::TempOutput(const std::string &final_path) : final_(final_path) {
    const std::filesystem::path p(final_path);
    const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : ".";
    // Hidden while it is being written, and within the 255 bytes a name may
    // have: a long OUT name is shortened here (at a UTF-8 character boundary).
    constexpr std::string_view kSuffix = ".audiozoom-XXXXXX";
    std::string base = p.filename().string();
    const std::size_t room = 255 - 1 - kSuffix.size();
    if (base.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
        base.resize(cut);
    }
    std::string tmpl = (dir / ("." + base + std::string(kSuffix))).string();
    // Signals wait while the file is created and its name handed to the
    // interrupt handler: one arriving between the two would leave it behind.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    fd_ = mkstemp(tmpl.data());
    const int create_errno = errno;
    if (fd_ >= 0) remember_temp(tmpl);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = create_errno;
    if (fd_ < 0) throw Failure(final_path + ": cannot create a file beside it: " + errno_text());
    temp_ = tmpl;
    // mkstemp creates the file private (0600); give it the usual mode.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);
}

TempOutput::~TempOutput() { discard(); }

int TempOutput::take_fd() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void TempOutput::discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
    forget_temp();
}

void TempOutput::commit(bool replace) {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (replace) {
        if (rename(temp_.c_str(), final_.c_str()) != 0)
            throw Failure(final_ + ": cannot rename the finished file: " + errno_text());
    } else if (renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, final_.c_str(), RENAME_NOREPLACE) != 0) {
        // Never replace a file that appeared while we were writing.
        const int err = errno;
        const std::string appeared = final_ + ": appeared while writing; not replaced";
        if (err == EEXIST) throw Failure(appeared);
        if (err != EINVAL && err != ENOSYS && err != EOPNOTSUPP)
            throw Failure(final_ + ": cannot create: " + std::strerror(err));
        // A file system without RENAME_NOREPLACE: check, then a plain rename.
        if (access(final_.c_str(), F_OK) == 0) throw Failure(appeared);
        if (rename(temp_.c_str(), final_.c_str()) != 0)
            throw Failure(final_ + ": cannot rename the finished file: " + errno_text());
    }
    temp_.clear();
    forget_temp();
}

void install_interrupt_cleanup() {
    // Every signal whose default action ends the process; SIGKILL and
    // SIGSTOP cannot be caught.
    static constexpr int kFatal[] = {SIGHUP,  SIGINT,    SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                                     SIGBUS,  SIGFPE,    SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                                     SIGALRM, SIGTERM,   SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                     SIGPROF, SIGIO,     SIGPWR,    SIGSYS};
    struct sigaction action{};
    action.sa_handler = on_interrupt;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    auto install = [&](int sig) {
        struct sigaction old{};
        // A signal ignored by whoever started us (nohup, a shell's trap '')
        // stays ignored.
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
        sigaction(sig, &action, nullptr);
    };
    for (int sig : kFatal) install(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) install(sig);
}

}  // namespace audiozoom
