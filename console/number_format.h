#pragma once
// The two ways the program shows a number: the free format (sign position, digits, one trailing
// blank) and the "#" field formats such as "##.##". Both round halves away from zero, decided on
// the exact binary value of the single. Pure text functions: printing them is the Console's job.
#include <cstdint>
#include <string>
#include <string_view>

namespace tsbox {

// Free format of a single: " 3.5 ", "-.5 ", " 1.234568E+07 ". A zero (of either sign) is " 0 ".
// A value that is not finite prints as "%Inf ", "%-Inf " or "%NaN ".
std::string formatFree(float value);

// Free format of a 16-bit integer: " 20 ", "-7 ".
std::string formatFree(std::int16_t value);

// Field format: B "#" digit positions, optionally "." and D more "#". Exactly as wide as the field
// when the number fits; otherwise a "%" overflow form, wider than the field. A value that is not
// finite prints as "%Inf", "%-Inf" or "%NaN".
std::string formatField(std::string_view format, float value);

} // namespace tsbox
