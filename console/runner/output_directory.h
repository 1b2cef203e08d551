#pragma once
// The output directory of tsbox-script and the snapshot pairs written into it. A pair replaces
// the directory entries NAME.png and NAME.txt and never writes through what is there (a link,
// a FIFO, a file with other names): both files are written as new temporary files, created
// exclusively, and then renamed into place while SIGTERM, SIGINT and SIGHUP wait. After a failed
// write or one of those signals the directory holds the old pair or the new one, and no
// temporary file.
#include <string>
#include <string_view>

namespace tsbox {

class Page;

class OutputDirectory {
  public:
    // Opens an existing directory; throws OutputError with the reason when it cannot.
    explicit OutputDirectory(const std::string& path);
    ~OutputDirectory();
    OutputDirectory(const OutputDirectory&) = delete;
    OutputDirectory& operator=(const OutputDirectory&) = delete;

    // Whether files can be made in the directory: creates a temporary file and removes it at
    // once. Throws OutputError with the reason when not.
    void checkWritable() const;

    // Writes NAME.png and NAME.txt. Throws OutputError ("cannot write DIR/NAME.png: reason") when
    // a file cannot be written; the directory then holds what it held before.
    void writeSnapshot(std::string_view name, const Page& page) const;

    // From now on SIGTERM, SIGINT and SIGHUP (unless ignored) first remove a snapshot's
    // temporary files, then end the process as the signal does.
    static void removeTemporariesOnSignals();

  private:
    // Throws OutputError when the path no longer names the directory that was opened, where the
    // directory can be reached only through its path (the runner under node without /proc).
    void checkStillThere() const;

    std::string path_; // as given, for messages
    int fd_ = -1;
    bool reachedByPath_ = false;
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
};

} // namespace tsbox
