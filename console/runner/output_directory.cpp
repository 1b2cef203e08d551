#include "console/runner/output_directory.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <pthread.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "console/frontend/snapshot.h"
#include "console/runner/headless.h"

#if defined(__EMSCRIPTEN__)
// The runner under node: the launcher's thread takes the signals (console/runner/node_host.js).
extern "C" {
void tsbox_node_hold();
void tsbox_node_release();
void tsbox_node_share_temporary(int slot, int dir, const char* name, int live);
int tsbox_node_pin_directory(int dir);
}
#endif

namespace tsbox {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The temporary files of the snapshot being written, for the signal handler to remove. Only
// changed while the signals wait, so the handler never sees a half-made entry.
constexpr std::size_t kTempNameSize = 24; // ".tsbox-XXXXXXXX.tmp"
struct Temporaries {
    volatile std::sig_atomic_t dir = -1;
    char names[2][kTempNameSize] = {};
    volatile std::sig_atomic_t live[2] = {0, 0};
};
Temporaries temporaries;

extern "C" void removeTemporariesAndEnd(int signal) {
    for (int slot = 0; slot < 2; ++slot) {
        if (temporaries.live[slot]) ::unlinkat(temporaries.dir, temporaries.names[slot], 0);
    }
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    ::sigaction(signal, &plain, nullptr);
    ::raise(signal); // delivered, with its usual ending, as the handler returns
}

// Holds SIGTERM, SIGINT and SIGHUP back for its lifetime.
class SignalHold {
  public:
#if defined(__EMSCRIPTEN__)
    SignalHold() {
        tsbox_node_hold();
    }
    ~SignalHold() {
        tsbox_node_release();
    }
#else
    SignalHold() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : kSignals) sigaddset(&set, s);
        pthread_sigmask(SIG_BLOCK, &set, &saved_);
    }
    ~SignalHold() {
        pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
    }
#endif
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

  private:
#if !defined(__EMSCRIPTEN__)
    sigset_t saved_;
#endif
};

// Marks the temporary file of the slot as existing or gone, for whatever removes it on a signal.
// Called with the signals held.
void setLive(int slot, int dir, bool live) {
    temporaries.dir = dir;
    temporaries.live[slot] = live ? 1 : 0;
#if defined(__EMSCRIPTEN__)
    tsbox_node_share_temporary(slot, dir, temporaries.names[slot], live ? 1 : 0);
#endif
}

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

// A new file in the directory under a fresh name, created exclusively (never an entry that is
// there, not even a dangling link), and removed again unless it is renamed into place.
class TemporaryFile {
  public:
    TemporaryFile(int dir, int slot) : dir_(dir), slot_(slot) {
        SignalHold hold;
        for (int attempt = 0; attempt < 100; ++attempt) {
            makeTemporaryName(temporaries.names[slot]);
            fd_ = ::openat(dir, temporaries.names[slot],
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
            if (fd_ >= 0) {
                setLive(slot, dir, true);
                return;
            }
            if (errno != EEXIST) break;
        }
        error_ = errno;
    }
    ~TemporaryFile() { remove(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // 0, or the errno of the failure to create or write the file.
    int error() const { return error_; }
    const char* name() const { return temporaries.names[slot_]; }

    void write(const void* data, std::size_t size) {
        const char* at = static_cast<const char*>(data);
        while (error_ == 0 && size > 0) {
            const ssize_t n = ::write(fd_, at, size);
            if (n < 0) {
                if (errno != EINTR) error_ = errno;
                continue;
            }
            at += n;
            size -= static_cast<std::size_t>(n);
        }
    }
    void close() {
        if (fd_ < 0) return;
        if (::close(fd_) != 0 && error_ == 0) error_ = errno;
        fd_ = -1;
    }
    void remove() {
        close();
        if (!temporaries.live[slot_]) return;
        SignalHold hold;
        ::unlinkat(dir_, name(), 0);
        setLive(slot_, dir_, false);
    }
    // It was renamed: nothing of that name to remove any more. Called with the signals held.
    void renamed() { setLive(slot_, dir_, false); }

  private:
    int dir_;
    int slot_;
    int fd_ = -1;
    int error_ = 0;
};

// Swaps the two entries of the directory; false (errno EINVAL) where the system cannot.
bool exchangeEntries(int dir, const char* a, const char* b) {
#if defined(RENAME_EXCHANGE)
    return ::renameat2(dir, a, dir, b, RENAME_EXCHANGE) == 0;
#else // the runner built for node
    (void)dir, (void)a, (void)b;
    errno = EINVAL;
    return false;
#endif
}

enum class Replaced { kFailed, kCreated, kExchanged, kOverwritten };

// Puts the temporary file in place of the entry target. Where the file system can exchange
// two entries, the old one stays under the temporary name, so that it can be put back (and
// the file system does not hurry the new file's data to the disk as it does when a rename
// replaces a file).
Replaced replaceEntry(int dir, TemporaryFile& file, const std::string& target) {
    struct stat st {};
    bool existed = false;
    if (::fstatat(dir, target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return Replaced::kFailed;
        }
        if (exchangeEntries(dir, file.name(), target.c_str())) {
            return Replaced::kExchanged;
        }
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return Replaced::kFailed;
        existed = true;
    } else if (errno != ENOENT) {
        return Replaced::kFailed;
    }
    if (::renameat(dir, file.name(), dir, target.c_str()) != 0) return Replaced::kFailed;
    file.renamed();
    return existed ? Replaced::kOverwritten : Replaced::kCreated;
}

} // namespace

OutputDirectory::OutputDirectory(const std::string& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        throw OutputError("cannot open output directory " + path + ": " + std::strerror(errno));
    }
#if defined(__EMSCRIPTEN__)
    // node opens files by path only: the directory is reached through /proc/self/fd where the
    // system has it, else through its path, checked before every file is made or renamed.
    if (tsbox_node_pin_directory(fd_) == 0) {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            const int error = errno;
            ::close(fd_);
            throw OutputError("cannot open output directory " + path + ": " + std::strerror(error));
        }
        reachedByPath_ = true;
        device_ = st.st_dev;
        inode_ = st.st_ino;
    }
#endif
}

void OutputDirectory::checkStillThere() const {
    if (!reachedByPath_) return;
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_dev != device_ ||
        st.st_ino != inode_) {
        throw OutputError("output directory " + path_ + " was replaced during the run");
    }
}

OutputDirectory::~OutputDirectory() {
    ::close(fd_);
}

void OutputDirectory::checkWritable() const {
    checkStillThere();
    TemporaryFile probe(fd_, 0);
    if (probe.error() != 0) {
        throw OutputError("cannot write into output directory " + path_ + ": " +
                          std::strerror(probe.error()));
    }
}

void OutputDirectory::writeSnapshot(std::string_view name, const Page& page) const {
    const std::vector<unsigned char> png = pagePng(page);
    const std::string text = pageText(page);
    const std::string pngName = std::string(name) + ".png";
    const std::string textName = std::string(name) + ".txt";
    const auto fail = [&](const std::string& file, int error) {
        throw OutputError("cannot write " + (std::filesystem::path(path_) / file).string() + ": " +
                          std::strerror(error));
    };

    checkStillThere();
    TemporaryFile textFile(fd_, 0);
    textFile.write(text.data(), text.size());
    textFile.close();
    if (textFile.error() != 0) fail(textName, textFile.error());
    TemporaryFile pngFile(fd_, 1);
    pngFile.write(png.data(), png.size());
    pngFile.close();
    if (pngFile.error() != 0) fail(pngName, pngFile.error());

    SignalHold hold;
    checkStillThere();
    // A text that cannot take its place stops the pair before the picture is replaced (where the
    // old picture cannot be kept aside, it could not be put back).
    if (struct stat st{};
        ::fstatat(fd_, textName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
        fail(textName, EISDIR);
    }
    const Replaced picture = replaceEntry(fd_, pngFile, pngName);
    if (picture == Replaced::kFailed) fail(pngName, errno);
    if (replaceEntry(fd_, textFile, textName) == Replaced::kFailed) {
        const int error = errno;
        // Put the old picture back, so that the pair stays the old one.
        if (picture == Replaced::kExchanged) {
            exchangeEntries(fd_, pngFile.name(), pngName.c_str());
        } else if (picture == Replaced::kCreated) {
            ::unlinkat(fd_, pngName.c_str(), 0);
        }
        fail(textName, error);
    }
    // What the temporary names hold now, if anything, is the old pair: it goes.
    pngFile.remove();
    textFile.remove();
}

void OutputDirectory::removeTemporariesOnSignals() {
    for (int s : kSignals) {
        struct sigaction old {};
        if (::sigaction(s, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction handler {};
        handler.sa_handler = removeTemporariesAndEnd;
        sigemptyset(&handler.sa_mask);
        for (int other : kSignals) sigaddset(&handler.sa_mask, other);
        ::sigaction(s, &handler, nullptr);
    }
}

} // namespace tsbox
