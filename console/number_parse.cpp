#include "console/number_parse.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/decimal.h"

namespace tsbox {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Exponents are saturated far beyond anything that can matter, so that a long run of exponent
// digits cannot overflow; the text itself is at most a few hundred digits long.
constexpr std::int64_t kExponentLimit = 1'000'000'000;

// Checks the text and reduces it; nothing when it is not a number.
std::optional<Decimal> readDecimal(std::string_view text) {
    std::string chars;
    for (char c : text) {
        if (!isBlank(c)) chars += c;
    }

    Decimal out;
    std::size_t i = 0;
    if (i < chars.size() && (chars[i] == '+' || chars[i] == '-')) {
        out.negative = chars[i] == '-';
        ++i;
    }

    std::string mantissa;
    std::int64_t integerDigits = 0;
    bool seenPoint = false;
    for (; i < chars.size(); ++i) {
        char c = chars[i];
        if (isDigit(c)) {
            mantissa += c;
            if (!seenPoint) ++integerDigits;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }

    std::int64_t exponent = 0;
    if (i < chars.size() &&
        (chars[i] == 'E' || chars[i] == 'e' || chars[i] == 'D' || chars[i] == 'd')) {
        ++i;
        bool exponentNegative = false;
        if (i < chars.size() && (chars[i] == '+' || chars[i] == '-')) {
            exponentNegative = chars[i] == '-';
            ++i;
        }
        for (; i < chars.size() && isDigit(chars[i]); ++i) {
            if (exponent < kExponentLimit) exponent = exponent * 10 + (chars[i] - '0');
        }
        if (exponentNegative) exponent = -exponent;
    }
    if (i != chars.size()) return std::nullopt;

    std::size_t first = mantissa.find_first_not_of('0');
    if (first == std::string::npos) {
        // No digits, or only zeros: the number is 0 whatever its exponent.
        out.negative = false;
        return out;
    }
    out.digits = mantissa.substr(first);
    stripTrailingZeros(out);
    out.point = integerDigits - static_cast<std::int64_t>(first) + exponent;
    return out;
}

} // namespace

SingleParse parseSingle(std::string_view text) {
    std::optional<Decimal> number = readDecimal(text);
    if (!number) return {ParseStatus::kNotANumber, 0.0f};
    if (number->digits.empty()) return {ParseStatus::kOk, 0.0f};

    // 0.d... × 10^point lies in [10^(point-1), 10^point): beyond 10^39 no single reaches, below
    // 10^-50 every value rounds to zero.
    if (number->point > 40) return {ParseStatus::kOverflow, 0.0f};
    if (number->point < -50) return {ParseStatus::kOk, 0.0f};

    // Integer digits and an exponent only: no decimal point, so the conversion does not depend
    // on the locale's radix character.
    std::string plain =
        (number->negative ? "-" : "") + number->digits + "e" +
        std::to_string(number->point - static_cast<std::int64_t>(number->digits.size()));
    float value = std::strtof(plain.c_str(), nullptr);
    if (std::isinf(value)) return {ParseStatus::kOverflow, 0.0f};
    // A negative number too small for a single reads as a plain zero, like a typed "-0".
    if (value == 0.0f) value = 0.0f;
    return {ParseStatus::kOk, value};
}

Int16Parse parseInt16(std::string_view text) {
    std::optional<Decimal> number = readDecimal(text);
    if (!number) return {ParseStatus::kNotANumber, 0};
    if (number->digits.empty()) return {ParseStatus::kOk, 0};

    // 0.d... × 10^point is at least 10^5 once point exceeds 5, and below 0.1 when point is
    // negative, which rounds to 0.
    if (number->point > 5) return {ParseStatus::kOverflow, 0};
    if (number->point < 0) return {ParseStatus::kOk, 0};

    const std::string& digits = number->digits;
    const std::size_t point = static_cast<std::size_t>(number->point);
    std::int32_t magnitude = 0;
    for (std::size_t k = 0; k < point; ++k) {
        magnitude = magnitude * 10 + (k < digits.size() ? digits[k] - '0' : 0);
    }
    if (point < digits.size()) {
        char next = digits[point];
        // Digits carry no trailing zeros, so anything stored after a 5 makes it more than a half.
        bool moreThanHalf = next > '5' || (next == '5' && digits.size() > point + 1);
        bool half = next == '5' && digits.size() == point + 1;
        if (moreThanHalf || (half && magnitude % 2 == 1)) ++magnitude;
    }

    std::int32_t value = number->negative ? -magnitude : magnitude;
    if (value < -32768 || value > 32767) return {ParseStatus::kOverflow, 0};
    return {ParseStatus::kOk, static_cast<std::int16_t>(value)}; // in range: checked above
}

} // namespace tsbox
