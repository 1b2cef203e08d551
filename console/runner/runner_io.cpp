/*
 * Reads a descriptor to its end into one string, retrying interrupted reads and growing the buffer
 * to at most one byte past the limit. On failure or excess the text is emptied, so no partial
 * script is handed back.
 */
#include "console/runner/runner_io.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tsbox {

ScriptRead readScript(int fd, std::string& text, std::size_t limit) {
    const std::size_t most = limit + 1;
    std::size_t chunk = 64 * 1024;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0) {
        // A file's size is known: one buffer holds it (and the byte that would be too many).
        chunk = static_cast<std::size_t>(st.st_size) + 1;
    }
    text.clear();
    text.resize(std::min(chunk, most));
    std::size_t have = 0;
    for (;;) {
        // The buffer is full: at limit + 1 bytes the input is known to be too large, otherwise it
        // grows. From a pipe, 64 KiB becomes 128, then 256.
        if (have == text.size()) {
            if (have == most) break;
            text.resize(std::min(most, std::max(have * 2, have + chunk)));
        }
        const ssize_t n = ::read(fd, text.data() + have, text.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            text.clear();
            return ScriptRead{ScriptRead::Status::kFailed, error};
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    text.resize(have);
    if (have > limit) {
        text.clear();
        return ScriptRead{ScriptRead::Status::kTooLarge, 0};
    }
    return ScriptRead{};
}

} // namespace tsbox
