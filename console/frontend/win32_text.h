#pragma once
// Text between the program and Windows (the Windows builds only): the program keeps its text in
// UTF-8, Windows' own calls take UTF-16, and a failed call is told in the system's words.
#include <string>
#include <string_view>

namespace tsbox {

// UTF-8 to UTF-16; a byte that is not UTF-8 becomes U+FFFD.
std::wstring widen(std::string_view utf8);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string narrow(std::wstring_view wide);
// The system's message for an error code of GetLastError, in UTF-8, without a full stop or a
// line end at its end ("Access is denied"); "error N" where the system has none.
std::string systemMessage(unsigned long error);

} // namespace tsbox
