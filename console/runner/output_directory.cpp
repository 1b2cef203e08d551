#include "console/runner/output_directory.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "console/frontend/snapshot.h"
#include "console/frontend/temporary_file.h"
#include "console/runner/headless.h"

#if defined(__EMSCRIPTEN__)
// The runner under node reaches the directory through /proc/self/fd where it can
// (console/runner/node_host.js).
extern "C" int tsbox_node_pin_directory(int dir);
#endif

namespace tsbox {

namespace {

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

    EndingSignalsHeld hold;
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
    removeTemporariesOnEndingSignals();
}

} // namespace tsbox
