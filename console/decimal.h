#pragma once
// A decimal number as both number reading and the number formats hold it: a sign, and
// value = 0.d1d2...dn × 10^point, the digits carrying no leading and no trailing zeros (zero is
// the empty digit string). Reading reduces typed text to it; the formats round the exact value
// of a single in it.
#include <cstdint>
#include <string>

namespace tsbox {

struct Decimal {
    bool negative = false;
    std::string digits;
    std::int64_t point = 0;

    bool isZero() const { return digits.empty(); }
};

inline void stripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

} // namespace tsbox
