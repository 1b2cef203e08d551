#pragma once
// What tsbox-script reads: the script, up to a limit.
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

} // namespace tsbox
