#pragma once
// Text shown harmlessly on a terminal: what a message quotes from a script, a file name or the
// command line.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tsbox {

// The text as a terminal may show it: control characters (C0, DEL, C1) and bytes that are no
// part of a UTF-8 character become \xNN, so that no message can act on the terminal.
std::string printable(std::string_view text);

// printable(text) in at most most characters (an escape such as \x1b counts as one, and is never
// cut): a longer text keeps its beginning and its end, the middle given up for the mark.
std::string printableShortened(std::string_view text, std::size_t most,
                               std::string_view mark = "\u2026");

// A text as printable shows it, for a place that shows only ASCII: every byte beyond ASCII
// becomes \xNN too.
std::string asciiOnly(std::string_view shown);

// Whether the user's locale, as the environment names it (LC_ALL, else LC_CTYPE, else LANG, the
// first that is set and not empty), holds its text in UTF-8.
bool localeIsUtf8(const std::function<const char*(const char*)>& env);

} // namespace tsbox
