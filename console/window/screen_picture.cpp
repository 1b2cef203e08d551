#include "console/window/screen_picture.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

// What user-dirs.dirs may hold at most: a few lines. Only that much of it is read.
constexpr std::size_t kUserDirsLimit = 64 * 1024;

// The file's text, if it is a regular file: at most kUserDirsLimit bytes of it, read without
// waiting (a FIFO, a device or a link to one is as if there were no file).
std::optional<std::string> readUserDirs(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) { // still the file looked at
        text.emplace(kUserDirsLimit, '\0');
        std::size_t have = 0;
        while (have < text->size()) {
            const ssize_t n = ::read(fd, text->data() + have, text->size() - have);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            have += static_cast<std::size_t>(n);
        }
        text->resize(have);
    }
    ::close(fd);
    return text;
}

// The last XDG_PICTURES_DIR assignment in the file, if any.
std::optional<std::string> picturesFromUserDirs(const fs::path& file, const fs::path& home) {
    const std::optional<std::string> text = readUserDirs(file);
    if (!text) return std::nullopt;
    std::optional<std::string> found;
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    std::string_view lines = *text;
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        if (end == std::string_view::npos && text->size() == kUserDirsLimit) break; // cut off
        std::string_view rest = lines.substr(0, end);
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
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

NewPicture::NewPicture(const fs::path& folder) {
    dir_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_ < 0) {
        error_ = errno;
        return;
    }
    file_.emplace(dir_, 0);
}

NewPicture::~NewPicture() {
    file_.reset();
    if (dir_ >= 0) ::close(dir_);
}

int NewPicture::error() const {
    return file_ ? file_->error() : error_;
}

void NewPicture::write(const void* data, std::size_t size) {
    if (file_) file_->write(data, size);
}

std::variant<std::string, int> NewPicture::finish(const std::function<std::string(int)>& name,
                                                  int most) {
    if (!file_) return error_;
    file_->close();
    if (file_->error() != 0) return file_->error();
    EndingSignalsHeld hold;
    for (int n = 1; n <= most; ++n) {
        const std::string candidate = name(n);
        const int error = renameWithoutReplacing(dir_, file_->name(), candidate.c_str());
        if (error == EEXIST) continue;
        if (error != 0) return error;
        file_->renamed();
        return candidate;
    }
    return EEXIST;
}

void endOnSignalsRemovingPictures() {
    removeTemporariesOnEndingSignals();
}

std::variant<PictureSaved, PictureNotSaved>
saveScreenPicture(const Page& page, const fs::path& folder, std::time_t moment) {
    if (folder.empty()) return PictureNotSaved{"no home folder"};
    std::error_code ec;
    fs::create_directories(folder, ec);
    // What is in the way (a dangling link too) is no folder, whichever way the library words it.
    if (ec == std::errc::file_exists) ec = std::make_error_code(std::errc::not_a_directory);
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
    // Written whole under a temporary name, then given the first free name for the moment: a
    // picture taken before is never written over, and none is ever seen half-written.
    NewPicture file(folder);
    if (file.error() != 0) {
        return PictureNotSaved{"cannot write in " + folder.string() + ": " +
                               errorText(file.error())};
    }
    file.write(png.data(), png.size());
    constexpr int kMostInOneSecond = 9999;
    const auto named = file.finish([&](int n) { return pictureName(local, n); }, kMostInOneSecond);
    if (const auto* name = std::get_if<std::string>(&named)) return PictureSaved{folder / *name};
    const int error = std::get<int>(named);
    if (error == EEXIST) return PictureNotSaved{"too many pictures in one second"};
    return PictureNotSaved{"cannot write " + (folder / pictureName(local, 1)).string() + ": " +
                           errorText(error)};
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
