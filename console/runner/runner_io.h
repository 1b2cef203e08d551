#pragma once
// What tsbox-script reads and what it says: the script, read up to a limit, and messages that
// show script text and file names safely.
#include <cstddef>
#include <string>
#include <string_view>

namespace tsbox {

// The largest script the runner takes (a parsed script costs about twice its text).
inline constexpr std::size_t kScriptLimit = std::size_t{64} * 1024 * 1024;

struct ScriptRead {
    enum class Status { kOk, kTooLarge, kFailed };
    Status status = Status::kOk;
    int error = 0; // errno of a failed read
};

// Reads what the file descriptor holds to its end into text, reading no more than limit + 1
// bytes: more than limit is kTooLarge. Throws std::bad_alloc when memory runs out.
ScriptRead readScript(int fd, std::string& text, std::size_t limit = kScriptLimit);

// The text as a terminal may show it: control characters (C0, DEL, C1) and bytes that are no
// part of a UTF-8 character become \xNN, so that no message can act on the terminal.
std::string printable(std::string_view text);

} // namespace tsbox
