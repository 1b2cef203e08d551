#include "console/number_format.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "console/decimal.h"
#include "console/exact_digits.h"

namespace tsbox {

namespace {

// The exact decimal value of a finite single's magnitude (not negative).
Decimal exactDecimal(float value) {
    Decimal d;
    const double magnitude = std::fabs(static_cast<double>(value));
    if (magnitude == 0.0) return d;
    // "d.ddd...e±xx"
    const std::string text = exactScientific(magnitude);
    const std::size_t ePos = text.find('e');
    if (ePos == std::string::npos) return d; // cannot happen
    d.digits = text.substr(0, 1) + text.substr(2, ePos - 2);
    d.point = std::stoi(text.substr(ePos + 1)) + 1;
    stripTrailingZeros(d);
    return d;
}

// Keeps the first `keep` digits (keep may be 0 or negative: the rounding place lies left of the
// first digit), rounding halves away from zero. The digits are exact, so the dropped part is at
// least a half exactly when its first digit is 5 or more.
void roundKeeping(Decimal& d, long keep) {
    if (keep >= static_cast<long>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        std::size_t i = d.digits.size();
        while (i > 0 && d.digits[i - 1] == '9') --i;
        if (i == 0) {
            // All nines (or nothing kept): the carry makes a new leading digit.
            d.digits.assign(1, '1');
            d.point += 1;
        } else {
            d.digits.resize(i);
            d.digits[i - 1] = static_cast<char>(d.digits[i - 1] + 1);
        }
    }
    stripTrailingZeros(d);
    if (d.isZero()) d.point = 0;
}

void roundToSignificant(Decimal& d, int significant) {
    roundKeeping(d, significant);
}

void roundToDecimals(Decimal& d, int decimals) {
    if (d.isZero()) return;
    roundKeeping(d, static_cast<long>(d.point) + decimals);
}

// The digit at place `index` counted from the first digit (0-based), zero beyond the stored ones
// and before them.
char digitAt(const Decimal& d, long index) {
    if (index < 0 || index >= static_cast<long>(d.digits.size())) return '0';
    return d.digits[static_cast<std::size_t>(index)];
}

// Digits from place `from` (inclusive) to `to` (exclusive), with zeros where none is stored.
std::string digitRange(const Decimal& d, long from, long to) {
    std::string out;
    for (long i = from; i < to; ++i) out += digitAt(d, i);
    return out;
}

std::string twoDigitExponent(long exponent) {
    std::string out = exponent < 0 ? "-" : "+";
    long magnitude = exponent < 0 ? -exponent : exponent;
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return out + digits;
}

bool isNegative(float value) {
    return value < 0.0f;
} // false for -0.0

std::string nonFinite(float value) {
    if (std::isnan(value)) return "%NaN";
    return value < 0.0f ? "%-Inf" : "%Inf";
}

} // namespace

std::string formatFree(float value) {
    if (!std::isfinite(value)) return nonFinite(value) + " ";
    std::string out = isNegative(value) ? "-" : " ";
    Decimal d = exactDecimal(value);
    if (d.isZero()) return " 0 ";
    roundToSignificant(d, 7);
    // magnitude = d1...dn × 10^e with n digits
    const int n = static_cast<int>(d.digits.size());
    const int e = static_cast<int>(d.point) - n;
    if (std::abs(e) <= 7 && n + e <= 7) {
        if (n + e <= 0) {
            out += '.';
            out.append(static_cast<std::size_t>(-(n + e)), '0');
            out += d.digits;
        } else if (e >= 0) {
            out += d.digits;
            out.append(static_cast<std::size_t>(e), '0');
        } else {
            out += d.digits.substr(0, static_cast<std::size_t>(n + e));
            out += '.';
            out += d.digits.substr(static_cast<std::size_t>(n + e));
        }
    } else {
        out += d.digits[0];
        if (n > 1) {
            out += '.';
            out += d.digits.substr(1);
        }
        out += 'E';
        out += twoDigitExponent(n + e - 1);
    }
    return out + " ";
}

std::string formatFree(std::int16_t value) {
    int v = value;
    std::string out(1, v < 0 ? '-' : ' ');
    out += std::to_string(v < 0 ? -v : v);
    out += ' ';
    return out;
}

std::string formatField(std::string_view format, float value) {
    if (!std::isfinite(value)) return nonFinite(value);

    // B "#" before the point, D "#" after it; any other character holds no digit.
    int b = 0;
    int dec = 0;
    bool afterPoint = false;
    for (char c : format) {
        if (c == '.') {
            afterPoint = true;
        } else if (c == '#') {
            ++(afterPoint ? dec : b);
        }
    }

    const bool negative = isNegative(value);
    const int s = negative ? 1 : 0;
    const Decimal exact = exactDecimal(value);
    Decimal rounded = exact;
    roundToDecimals(rounded, dec);
    const long intDigits = rounded.isZero() ? 0 : (rounded.point > 0 ? rounded.point : 0);
    const std::string decimals = digitRange(rounded, rounded.point, rounded.point + dec);
    const std::string fraction = dec > 0 ? "." + decimals : "";
    const long needed = intDigits + s;

    if (needed <= b) {
        std::string integerPart =
            intDigits > 0 ? digitRange(rounded, 0, intDigits) : (needed < b ? "0" : "");
        long blanks = b - needed - (intDigits == 0 && needed < b ? 1 : 0);
        return std::string(static_cast<std::size_t>(blanks), ' ') + (negative ? "-" : "") +
               integerPart + fraction;
    }

    if (needed - b <= 4) {
        std::string out = negative ? "%-" : "%";
        out += digitRange(rounded, 0, intDigits);
        out += fraction;
        return out;
    }

    // Exponent form in the field's shape: the sign position, B - 1 leading digits, the D
    // decimals. A field of a single "#" has neither, so it shows one digit after the sign.
    const int leading = b > 1 ? b - 1 : 0;
    const int shown = leading + dec > 0 ? leading + dec : 1;
    Decimal sig = exact;
    roundToSignificant(sig, shown);
    std::string out = "%";
    out += negative ? "-" : (leading == 0 && dec > 0 ? "0" : " ");
    long exponent = 0;
    if (leading + dec > 0) {
        out += digitRange(sig, 0, leading);
        if (dec > 0) {
            out += '.';
            out += digitRange(sig, leading, leading + dec);
        }
        exponent = sig.point - leading;
    } else {
        out += digitAt(sig, 0);
        exponent = sig.point - 1;
    }
    out += 'E';
    out += twoDigitExponent(exponent);
    return out;
}

} // namespace tsbox
