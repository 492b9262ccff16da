// keyframes.cpp - parsing and evaluation of the zoom schedule.
#include "keyframes.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "errors.h"

namespace audiozoom {

namespace {

// A finite decimal number filling the whole of text, or nothing.
bool parse_number(std::string_view text, double &value) {
    // In the branch without from_chars this check must come first, since text[0] is read next.
    if (text.empty()) return false;
#if defined(__cpp_lib_to_chars)
    const char *end = text.data() + text.size();
    // from_chars stops at the first character it cannot use, so ptr == end is what rejects "2x".
    // It also accepts "inf" and "nan", which isfinite then turns away.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
#else
    // A C++ library without from_chars for double (emscripten's): the same
    // syntax checked here, an optional '-', digits with at most one '.' and
    // an optional exponent (no '+', space or hexadecimal, which strtod
    // would take), then strtod, which rounds correctly as from_chars does.
    std::size_t i = text[0] == '-' ? 1 : 0, digits = 0;
    // Set by the first '.', so a second one ends the scan and "1.2.3" fails the length test below.
    bool point = false;
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || (text[i] == '.' && !point)); ++i) {
        if (text[i] == '.') point = true;
        else ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
        const std::size_t first = j;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        // For "2e" no digit follows the exponent mark, i stays at 1 and the whole text is
        // rejected; "2e3" moves i to 3 and passes.
        if (j > first) i = j;  // else the exponent is not part of the number
    }
    if (i != text.size()) return false;
    // strtod needs a terminating null, which a view into the middle of a keyframe list does not
    // have.
    const std::string copy(text);
    // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    value = std::strtod(copy.c_str(), nullptr);
    return errno != ERANGE && std::isfinite(value);
#endif
}

std::string format_number(double v) {
    char buf[32];
    // %g keeps six significant digits and drops trailing zeros, so 3.0 reads "3" and 2.50 reads
    // "2.5".
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

void check_zoom(double zoom, double zoom_max, std::string_view item) {
    if (zoom < 0.0)
        throw UsageError("invalid zoom '" + std::string(item) + "': must not be negative");
    // Compared as the library sees both: in single precision.
    if (static_cast<float>(zoom) > static_cast<float>(zoom_max))
        throw UsageError("invalid zoom '" + std::string(item) + "': above --zoom-max " +
                         format_number(zoom_max));
}

}  // namespace

ZoomSchedule ZoomSchedule::parse(std::string_view text, double zoom_max) {
    ZoomSchedule s;
    double value = 0.0;
    // A single colon anywhere selects the keyframe form. "2,3" has none, so it is parsed as one
    // number and refused.
    if (text.find(':') == std::string_view::npos) {
        if (!parse_number(text, value))
            throw UsageError("invalid zoom '" + std::string(text) +
                             "': expected a number or TIME:ZOOM,TIME:ZOOM,...");
        check_zoom(value, zoom_max, text);
        s.keys_.push_back({0.0, value});
    } else {
        // For "0:1,5:3" the first round takes "0:1" and moves start to 4, the second finds no
        // comma, takes "5:3" and stops. A trailing comma leaves an empty item, which is refused
        // for want of a colon.
        for (std::size_t start = 0;;) {
            const std::size_t comma = text.find(',', start);
            // Without a further comma the length is a huge number, which substr cuts to the end of
            // the text.
            const std::string_view item = text.substr(start, comma - start);
            const std::size_t colon = item.find(':');
            Keyframe k{};
            if (colon == std::string_view::npos || !parse_number(item.substr(0, colon), k.time_s) ||
                !parse_number(item.substr(colon + 1), k.zoom))
                throw UsageError("invalid keyframe '" + std::string(item) +
                                 "': expected TIME:ZOOM (seconds:position)");
            if (k.time_s < 0.0)
                throw UsageError("invalid keyframe '" + std::string(item) +
                                 "': time must not be negative");
            // at() relies on this order: its binary search needs sorted times, and equal
            // neighbours would make it divide by zero.
            if (!s.keys_.empty() && k.time_s <= s.keys_.back().time_s)
                throw UsageError("invalid keyframe '" + std::string(item) +
                                 "': times must be strictly increasing");
            check_zoom(k.zoom, zoom_max, item);
            s.keys_.push_back(k);
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
    }
    // Interpolation between two keyframes cannot exceed the higher one, so the largest keyframe is
    // the largest position at any time.
    for (const Keyframe &k : s.keys_) s.max_zoom_ = std::max(s.max_zoom_, k.zoom);
    return s;
}

// Needs at least one keyframe, which parse() guarantees by pushing one or throwing.
double ZoomSchedule::at(double t) const {
    if (t <= keys_.front().time_s) return keys_.front().zoom;
    if (t >= keys_.back().time_s) return keys_.back().zoom;
    // First keyframe after t; t lies in [prev.time_s, next.time_s).
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                       [](double v, const Keyframe &k) { return v < k.time_s; });
    // The two returns above leave t strictly between the first and last times, so next is neither
    // begin() nor end() and both references are valid.
    const Keyframe &a = *(next - 1), &b = *next;
    // With keyframes 0:1 and 5:3, t = 2.5 gives 1 + 2 * 2.5 / 5 = 2.
    return a.zoom + (b.zoom - a.zoom) * (t - a.time_s) / (b.time_s - a.time_s);
}

// Rounds to the same precision check_zoom compares in, so a keyframe accepted there does not
// exceed the rounded zoom_max here.
float ZoomSchedule::library_zoom(double t) const {
    return static_cast<float>(at(t));
}

std::string ZoomSchedule::describe() const {
    if (constant()) return format_number(keys_.front().zoom);
    std::string d;
    for (const Keyframe &k : keys_) {
        if (!d.empty()) d += " -> ";
        d += format_number(k.time_s) + "s:" + format_number(k.zoom);
    }
    return d + " (linear)";
}

}  // namespace audiozoom
