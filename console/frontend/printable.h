#pragma once
// Text shown harmlessly on a terminal: what a message quotes from a script, a file name or the
// command line.
#include <string>
#include <string_view>

namespace tsbox {

// The text as a terminal may show it: control characters (C0, DEL, C1) and bytes that are no
// part of a UTF-8 character become \xNN, so that no message can act on the terminal.
std::string printable(std::string_view text);

} // namespace tsbox
