#pragma once
// F12 in the window: the visible screen saved as a 720 x 348 PNG in the window's colours, in the
// user's pictures folder, under a name made from the moment (tsbox-YYYYMMDD-HHMMSS.png, then
// ...-2.png and on within the same second). A file already there is never written over.
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "console/frontend/colours.h"
#include "console/frontend/picture_name.h"
#include "console/frontend/snapshot.h"
#include "console/frontend/temporary_file.h"

namespace tsbox {

class Page;

// The window's colours: the screen's own.
inline constexpr const ScreenColours& kWindowColours = kScreenColours;

// Reads an environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The home folder: HOME, else the password database's; empty when neither gives one.
std::filesystem::path homeFolder(const EnvironmentLookup& env);

// The user's pictures folder as xdg-user-dir gives it: XDG_PICTURES_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), else of the environment, else the
// home folder. Empty when there is no home folder.
std::filesystem::path picturesFolder(const EnvironmentLookup& env);

struct PictureSaved {
    std::filesystem::path path;
};
struct PictureNotSaved {
    std::string reason;
};

// Saves the page's pixels into folder (made if missing) under the first free name for the moment,
// as a NewPicture: nothing in the folder is written over, and no picture is left half-written.
std::variant<PictureSaved, PictureNotSaved>
saveScreenPicture(const Page& page, const std::filesystem::path& folder, std::time_t moment);

// A file being made in a folder (one at a time): written under a new temporary name (created
// exclusively, never through a link), then given its name only where nothing of that name is. Until
// then the temporary file is removed when the NewPicture goes, or by SIGTERM, SIGINT or SIGHUP once
// endOnSignalsRemovingPictures() is in force.
class NewPicture {
  public:
    explicit NewPicture(const std::filesystem::path& folder);
    ~NewPicture();
    NewPicture(const NewPicture&) = delete;
    NewPicture& operator=(const NewPicture&) = delete;

    // 0, or the errno of the failure to make or write the file.
    int error() const;
    void write(const void* data, std::size_t size);
    // Gives the file the first of name(1) ... name(most) that is free: the name, or an errno
    // (EEXIST when all are taken).
    std::variant<std::string, int> finish(const std::function<std::string(int)>& name, int most);

  private:
    int dir_ = -1;
    int error_ = 0;                     // of opening the folder
    std::optional<TemporaryFile> file_; // once the folder is open
};

// From now on SIGTERM, SIGINT and SIGHUP (unless ignored) remove a picture's temporary file and
// end the program at once, as the signal does (status 128 + its number in a shell); SIGXFSZ is
// ignored, so that a picture beyond the file size limit fails instead of ending the program.
void endOnSignalsRemovingPictures();

// A path as the window's title shows it: the home folder as "~".
std::string displayPath(const std::filesystem::path& path, const std::filesystem::path& home);

} // namespace tsbox
