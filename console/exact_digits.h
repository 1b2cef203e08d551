#pragma once
// The exact decimal value of a binary floating-point number, as the number formats need it to
// round halves on the stored value rather than on a shortened text.
#include <string>

namespace tsbox {

// The exact decimal expansion of a finite, non-negative double in scientific form with 150 digits
// after the point: "d.ddd...e+xx". Every single, widened to a double, is exact in that many
// digits (the longest needs about 112 significant digits).
std::string exactScientific(double magnitude);

// The same through the C library's printf: the route of standard libraries without a
// floating-point std::to_chars (and of builds defining TSBOX_NO_FLOAT_TO_CHARS). Always built,
// so the two can be compared.
std::string exactScientificPrintf(double magnitude);

} // namespace tsbox
