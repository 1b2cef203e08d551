#pragma once
// F12 in the window: the visible screen saved as a 720 x 348 PNG in the window's colours, in the
// user's pictures folder, under a name made from the moment (tsbox-YYYYMMDD-HHMMSS.png, then
// ...-2.png and on within the same second). A file already there is never written over.
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>

#include "console/frontend/snapshot.h"

namespace tsbox {

class Page;

// Lit pixels glow amber on black, the window's colours.
inline constexpr PngColours kWindowColours{{0x00, 0x00, 0x00}, {0xFF, 0xB0, 0x00}};

// Reads an environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The home folder: HOME, else the password database's; empty when neither gives one.
std::filesystem::path homeFolder(const EnvironmentLookup& env);

// The user's pictures folder as xdg-user-dir gives it: XDG_PICTURES_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), else of the environment, else the
// home folder. Empty when there is no home folder.
std::filesystem::path picturesFolder(const EnvironmentLookup& env);

// "tsbox-YYYYMMDD-HHMMSS.png" for the first picture of a second (n = 1), "...-n.png" after it.
std::string pictureName(const std::tm& localTime, int n);

struct PictureSaved {
    std::filesystem::path path;
};
struct PictureNotSaved {
    std::string reason;
};

// Saves the page's pixels into folder (made if missing) under the first free name for the moment.
std::variant<PictureSaved, PictureNotSaved>
saveScreenPicture(const Page& page, const std::filesystem::path& folder, std::time_t moment);

// A path as the window's title shows it: the home folder as "~".
std::string displayPath(const std::filesystem::path& path, const std::filesystem::path& home);

} // namespace tsbox
