/*
 * Creates files under random names and keeps them in one process-wide table, so that their owner
 * or a signal handler can delete them. The constructor creates and records a file, writing and
 * closing keep the first error, and the owner then either renames the file and reports that, or
 * lets the destructor delete it. The ending signals are held while an entry changes, because the
 * handler reads the table whenever it runs.
 */
#include "console/frontend/temporary_file.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <random>
#include <unistd.h>

#if defined(__EMSCRIPTEN__)
// The runner under node: the launcher's thread takes the signals (console/runner/node_host.js).
extern "C" {
void tsbox_node_hold();
void tsbox_node_release();
void tsbox_node_share_temporary(int slot, int dir, const char* name, int live);
}
#endif

namespace tsbox {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The live temporary files, for the signal handler to remove. Only changed while the signals
// wait, so the handler never sees a half-made entry.
constexpr std::size_t kTempNameSize = 24; // ".tsbox-XXXXXXXX.tmp"
struct Temporaries {
    volatile std::sig_atomic_t dir[kTemporarySlots] = {-1, -1};
    char names[kTemporarySlots][kTempNameSize] = {};
    volatile std::sig_atomic_t live[kTemporarySlots] = {0, 0};
};
Temporaries temporaries;

// Only async-signal-safe calls may stand here. Raising the signal again under its default action
// lets the parent process see an ending by that signal, not an ordinary exit.
extern "C" void removeTemporariesAndEnd(int signal) {
    for (int slot = 0; slot < kTemporarySlots; ++slot) {
        if (temporaries.live[slot]) ::unlinkat(temporaries.dir[slot], temporaries.names[slot], 0);
    }
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    ::sigaction(signal, &plain, nullptr);
    ::raise(signal); // delivered, with its usual ending, as the handler returns
}

// Marks the slot's temporary file as existing or gone. Called with the signals held.
void setLive(int slot, int dir, bool live) {
    temporaries.dir[slot] = dir;
    temporaries.live[slot] = live ? 1 : 0;
#if defined(__EMSCRIPTEN__)
    tsbox_node_share_temporary(slot, dir, temporaries.names[slot], live ? 1 : 0);
#endif
}

// The name takes 7 + 8 + 4 characters and a terminator, 20 of the 24 bytes. It need not be unique,
// since O_EXCL detects a clash.
void makeTemporaryName(char (&name)[kTempNameSize]) {
    static std::mt19937_64 random = [] {
        std::seed_seq seed{static_cast<unsigned>(::getpid()),
                           static_cast<unsigned>(std::time(nullptr)),
                           static_cast<unsigned>(std::random_device{}())};
        return std::mt19937_64(seed);
    }();
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    char letters[9];
    for (int i = 0; i < 8; ++i) letters[i] = kLetters[random() % (sizeof kLetters - 1)];
    letters[8] = '\0';
    std::snprintf(name, kTempNameSize, ".tsbox-%s.tmp", letters);
}

} // namespace

#if defined(__EMSCRIPTEN__)
EndingSignalsHeld::EndingSignalsHeld() {
    tsbox_node_hold();
}
EndingSignalsHeld::~EndingSignalsHeld() {
    tsbox_node_release();
}
#else
EndingSignalsHeld::EndingSignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kEndingSignals) sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, &saved_);
}
// Restores the earlier mask instead of unblocking, so a hold inside another one leaves the signals
// held.
EndingSignalsHeld::~EndingSignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}
#endif

void removeTemporariesOnEndingSignals() {
    std::signal(SIGXFSZ, SIG_IGN);
    for (int s : kEndingSignals) {
        struct sigaction old {};
        // A signal ignored at the start, such as SIGHUP under nohup, stays ignored.
        if (::sigaction(s, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction handler {};
        handler.sa_handler = removeTemporariesAndEnd;
        sigemptyset(&handler.sa_mask);
        // A second ending signal waits until the handler has finished removing.
        for (int other : kEndingSignals) sigaddset(&handler.sa_mask, other);
        ::sigaction(s, &handler, nullptr);
    }
}

TemporaryFile::TemporaryFile(int dir, int slot) : dir_(dir), slot_(slot) {
    // Spans creation and setLive, so no signal handled on this thread falls between a file
    // existing and being recorded.
    EndingSignalsHeld hold;
    for (int attempt = 0; attempt < 100; ++attempt) {
        makeTemporaryName(temporaries.names[slot]);
        fd_ = ::openat(dir, temporaries.names[slot],
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            setLive(slot, dir, true);
            return;
        }
        // Only a name clash is worth another try; after 100 of them the error is EEXIST.
        if (errno != EEXIST) break;
    }
    error_ = errno;
}

const char* TemporaryFile::name() const {
    return temporaries.names[slot_];
}

void TemporaryFile::write(const void* data, std::size_t size) {
    const char* at = static_cast<const char*>(data);
    // After an error further writes do nothing, so a caller may check error() once at the end.
    while (error_ == 0 && size > 0) {
        const ssize_t n = ::write(fd_, at, size);
        if (n > 0) {
            at += n;
            size -= static_cast<std::size_t>(n);
        } else if (n == 0) {
            // A zero result sets no errno and would repeat forever, so it counts as a full disk.
            error_ = ENOSPC;
        } else if (errno != EINTR) {
            error_ = errno; // EFBIG beyond the file size limit, as SIGXFSZ is ignored
        }
    }
}

void TemporaryFile::close() {
    if (fd_ < 0) return;
    // Closing can report a delayed write failure, but must not hide an earlier error.
    if (::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
}

void TemporaryFile::remove() {
    close();
    if (!temporaries.live[slot_] || temporaries.dir[slot_] != dir_) return;
    EndingSignalsHeld hold;
    ::unlinkat(dir_, name(), 0);
    setLive(slot_, dir_, false);
}

// Leaves the descriptor open; the destructor still closes it.
void TemporaryFile::renamed() {
    setLive(slot_, dir_, false);
}

int renameWithoutReplacing(int dir, const char* from, const char* name) {
#if defined(RENAME_NOREPLACE)
    if (::renameat2(dir, from, dir, name, RENAME_NOREPLACE) == 0) return 0;
    // These three mean that the flag is not supported here; any other error is final.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
#endif
    // linkat fails with EEXIST rather than replace an entry, so the name is claimed in one step.
    if (::linkat(dir, from, dir, name, 0) != 0) return errno;
    ::unlinkat(dir, from, 0);
    return 0;
}

} // namespace tsbox
