#pragma once
// Files made whole under a temporary name in a folder and only then renamed into place (the
// window's pictures, the runner's snapshot pairs). A temporary file is created exclusively, never
// through a link or over any entry, and is removed again unless it was renamed: when it goes out
// of use, or by SIGTERM, SIGINT or SIGHUP once removeTemporariesOnEndingSignals() is in force.
// Not built for Windows, whose files keep these promises their own way.
#include <csignal>
#include <cstddef>

namespace tsbox {

// Holds SIGTERM, SIGINT and SIGHUP back for its lifetime, on this thread and on every thread
// started meanwhile (which keeps them held). Built for node, it holds the launcher's thread,
// which takes the signals there, from acting on them.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
#if !defined(__EMSCRIPTEN__)
    sigset_t saved_;
#endif
};

// From now on SIGTERM, SIGINT and SIGHUP (unless they were ignored) first remove every live
// temporary file, then end the process as the signal does (status 128 + its number in a shell).
// SIGXFSZ is ignored, so that a file beyond the file size limit fails to be written (EFBIG), as
// on a full disk, instead of ending the process and leaving its temporary file.
void removeTemporariesOnEndingSignals();

// How many temporary files can be live at once.
inline constexpr int kTemporarySlots = 2;

// A new file in the directory dir (a descriptor the caller keeps open) under a fresh temporary
// name, in one of the kTemporarySlots slots.
class TemporaryFile {
  public:
    TemporaryFile(int dir, int slot);
    ~TemporaryFile() { remove(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // 0, or the errno of the failure to create, write or close the file.
    int error() const { return error_; }
    // The temporary name, in dir.
    const char* name() const;
    void write(const void* data, std::size_t size);
    void close();
    // Closes the file and removes it from under its temporary name, if it is still there.
    void remove();
    // It was renamed: nothing of that name to remove any more. Called with the signals held.
    void renamed();

  private:
    int dir_;
    int slot_;
    int fd_ = -1;
    int error_ = 0;
};

// Gives the entry from of dir the name name, only where nothing of that name is: 0, or the errno
// (EEXIST when the name is taken). Where the file system cannot rename without replacing, the
// file gets a second name and then loses the first.
int renameWithoutReplacing(int dir, const char* from, const char* name);

} // namespace tsbox
