#include "console/window/screen_picture.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

#include "console/page.h"

namespace tsbox {
namespace {

namespace fs = std::filesystem;

// A value of user-dirs.dirs, as the shell reads it: "$HOME/..." or an absolute path, in double
// quotes (where \ escapes the next character) or bare. Nothing for anything else.
std::optional<std::string> userDirValue(std::string_view text, const fs::path& home) {
    std::string value;
    if (!text.empty() && text.front() == '"') {
        bool closed = false;
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (text[i] == '\\' && i + 1 < text.size()) {
                value += text[++i];
            } else if (text[i] == '"') {
                closed = true;
                break;
            } else {
                value += text[i];
            }
        }
        if (!closed) return std::nullopt;
    } else {
        const std::size_t end = text.find_first_of(" \t#");
        value = std::string(text.substr(0, end));
    }
    for (const std::string_view prefix : {"$HOME", "${HOME}"}) {
        if (value.starts_with(prefix)) {
            const std::string rest = value.substr(prefix.size());
            if (!rest.empty() && rest.front() != '/') return std::nullopt;
            return home.string() + rest;
        }
    }
    if (value.empty() || value.front() == '/') return value;
    return std::nullopt;
}

// The last XDG_PICTURES_DIR assignment in the file, if any.
std::optional<std::string> picturesFromUserDirs(const fs::path& file, const fs::path& home) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::optional<std::string> found;
    std::string line;
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        std::string_view rest = line;
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        if (!rest.starts_with(kKey)) continue;
        rest.remove_prefix(kKey.size());
        if (auto value = userDirValue(rest, home)) found = std::move(value);
    }
    return found;
}

std::string errorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

} // namespace

fs::path homeFolder(const EnvironmentLookup& env) {
    if (const char* home = env("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return {};
}

fs::path picturesFolder(const EnvironmentLookup& env) {
    const fs::path home = homeFolder(env);
    if (home.empty()) return {};
    const char* configHome = env("XDG_CONFIG_HOME");
    const fs::path config =
        configHome != nullptr && *configHome == '/' ? fs::path(configHome) : home / ".config";
    std::optional<std::string> folder = picturesFromUserDirs(config / "user-dirs.dirs", home);
    if (!folder) {
        const char* fromEnv = env("XDG_PICTURES_DIR");
        if (fromEnv != nullptr && *fromEnv == '/') folder = fromEnv;
    }
    // As the shell's ${XDG_PICTURES_DIR:-$HOME}: empty means the home folder.
    if (!folder || folder->empty()) return home;
    return *folder;
}

std::string pictureName(const std::tm& localTime, int n) {
    char stamp[32];
    if (std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &localTime) == 0) stamp[0] = '\0';
    std::string name = "tsbox-";
    name += stamp;
    if (n > 1) {
        name += '-';
        name += std::to_string(n);
    }
    name += ".png";
    return name;
}

std::variant<PictureSaved, PictureNotSaved>
saveScreenPicture(const Page& page, const fs::path& folder, std::time_t moment) {
    if (folder.empty()) return PictureNotSaved{"no home folder"};
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return PictureNotSaved{"cannot make the folder " + folder.string() + ": " + ec.message()};

    std::tm local{};
    if (localtime_r(&moment, &local) == nullptr) return PictureNotSaved{"the clock is unreadable"};
    std::vector<unsigned char> png;
    try {
        png = pagePng(page, kWindowColours);
    } catch (const std::bad_alloc&) {
        return PictureNotSaved{"out of memory"};
    }
    // Made only where no file of the name is: a picture taken before is never written over.
    constexpr int kMostInOneSecond = 9999;
    for (int n = 1; n <= kMostInOneSecond; ++n) {
        const fs::path path = folder / pictureName(local, n);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            return PictureNotSaved{"cannot write in " + folder.string() + ": " + errorText(errno)};
        }
        int error = 0;
        for (std::size_t done = 0; done < png.size() && error == 0;) {
            const ssize_t written = ::write(fd, png.data() + done, png.size() - done);
            if (written > 0) {
                done += static_cast<std::size_t>(written);
            } else if (written == 0) {
                error = ENOSPC;
            } else if (errno != EINTR) {
                error = errno;
            }
        }
        if (::close(fd) != 0 && error == 0) error = errno;
        if (error != 0) {
            ::unlink(path.c_str()); // no half-written picture is left behind
            return PictureNotSaved{"cannot write " + path.string() + ": " + errorText(error)};
        }
        return PictureSaved{path};
    }
    return PictureNotSaved{"too many pictures in one second"};
}

std::string displayPath(const fs::path& path, const fs::path& home) {
    const std::string p = path.string();
    std::string h = home.string();
    while (h.size() > 1 && h.back() == '/') h.pop_back();
    if (h.size() > 1 && p.size() > h.size() && p.starts_with(h) && p[h.size()] == '/') {
        std::string shortened = "~";
        shortened.append(p, h.size());
        return shortened;
    }
    return p;
}

} // namespace tsbox
