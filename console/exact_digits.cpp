#include "console/exact_digits.h"

#include <charconv>
#include <cstdio>
#include <system_error>

namespace tsbox {

namespace {
constexpr int kDigitsAfterPoint = 150;
// "d." + 150 digits + "e-324" and a terminating zero.
constexpr int kBufferSize = 2 + kDigitsAfterPoint + 6 + 1 + 16;
} // namespace

std::string exactScientificPrintf(double magnitude) {
    char buffer[kBufferSize];
    // glibc's and musl's printf both convert exactly: every digit asked for is the true one.
    const int n = std::snprintf(buffer, sizeof buffer, "%.*e", kDigitsAfterPoint, magnitude);
    if (n < 0 || n >= static_cast<int>(sizeof buffer)) return {};
    std::string text(buffer, static_cast<std::size_t>(n));
    // The second character is the locale's decimal point; the program never changes the "C"
    // locale, but the point is taken as it comes rather than assumed.
    if (text.size() > 1 && text[1] != '.') text[1] = '.';
    return text;
}

std::string exactScientific(double magnitude) {
#if defined(__cpp_lib_to_chars) && !defined(TSBOX_NO_FLOAT_TO_CHARS)
    char buffer[kBufferSize];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                         std::chars_format::scientific, kDigitsAfterPoint);
    if (ec != std::errc{}) return {}; // cannot happen with this buffer size
    return std::string(buffer, end);
#else
    return exactScientificPrintf(magnitude);
#endif
}

} // namespace tsbox
