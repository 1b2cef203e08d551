#pragma once
// Reading a number from the text typed into an entry line: blanks (spaces, tabs) are ignored
// anywhere, an optional sign, digits with at most one point, an optional exponent introduced by
// E or D in either case; missing digits read as 0. Anything else makes the text no number.
#include <cstdint>
#include <string_view>

namespace tsbox {

enum class ParseStatus {
    kOk,
    kNotANumber, // "Redo from start"
    kOverflow,   // "Overflow", then "Redo from start"
};

struct SingleParse {
    ParseStatus status = ParseStatus::kOk;
    float value = 0.0f;
};

struct Int16Parse {
    ParseStatus status = ParseStatus::kOk;
    std::int16_t value = 0;
};

// The single nearest to the decimal number (correctly rounded). A magnitude beyond the single
// range is an overflow; a tiny magnitude reads as the nearest single (possibly 0 or subnormal).
SingleParse parseSingle(std::string_view text);

// The decimal number rounded to the nearest integer, halves to even; outside -32768..32767 an
// overflow.
Int16Parse parseInt16(std::string_view text);

} // namespace tsbox
