/*
 * Tests the way from the environment to a saved picture against real files in a scratch folder.
 * The environment is a map handed in as a lookup, so the process's own variables play no part in
 * choosing the folder. The saving tests fix the moment, which makes the expected names predictable
 * and lets them be taken beforehand. Failures are brought about for real, with permissions, a file
 * size limit and signals, and then the folder is listed to see that nothing was left in it.
 */
#include "console/window/screen_picture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <future>
#include <thread>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/page.h"
#include "tests/support/test_directory.h"

namespace tsbox {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh scratch folder with an empty home in it, and HOME as the only variable
// set. A test adds what it needs to vars_ before it asks for a folder.
class ScreenPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir_ / "home");
        vars_["HOME"] = (dir_ / "home").string();
    }
    // The lookup refers to this fixture and hands out pointers into vars_, so it must not outlive
    // the fixture, and a pointer holds only until its variable is changed or erased.
    EnvironmentLookup env() const {
        return [this](const char* name) -> const char* {
            const auto it = vars_.find(name);
            return it == vars_.end() ? nullptr : it->second.c_str();
        };
    }
    // Makes the folders above the file too, so a test can name a deep path straight away.
    void writeFile(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as empty text, so comparing with a text that is not empty
    // also proves that the file is there.
    static std::string slurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path home() const { return dir_ / "home"; }

    // Must stay declared before dir_, which is bound to this object's path when the fixture is
    // built.
    test_support::TestDirectory scratch_{"tsbox-picture"};
    const fs::path& dir_ = scratch_.path();
    std::map<std::string, std::string> vars_;
};

TEST_F(ScreenPicture, PicturesFolderAsTheUserDirsSay) {
    struct Case {
        const char* what;
        std::string userDirs;    // ~/.config/user-dirs.dirs, none when empty
        const char* environment; // XDG_PICTURES_DIR, none when null
        std::string want;        // below the home folder when relative
    };
    // Rows that expect the home folder have an empty want. In the commented-out row the # keeps
    // the line from starting with the key, so the environment is asked; a file value that is
    // passed over leads there as well, but those rows set no variable and end at the home folder.
    const Case cases[] = {
        {"nothing set: the home folder", "", nullptr, ""},
        {"the usual file", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         nullptr, "Bilder"},
        {"an absolute folder", "XDG_PICTURES_DIR=\"/srv/pictures\"\n", nullptr, "/srv/pictures"},
        {"escapes and blanks", "  XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", nullptr,
         "My \"Pics\""},
        {"bare, braced", "XDG_PICTURES_DIR=${HOME}/pics\n", nullptr, "pics"},
        {"the last one counts", "XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n",
         nullptr, "b"},
        {"the file before the environment", "XDG_PICTURES_DIR=\"$HOME/file\"\n", "/env/pics",
         "file"},
        {"commented out: the environment", "#XDG_PICTURES_DIR=\"$HOME/file\"\n", "/env/pics",
         "/env/pics"},
        {"other folders only", "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", nullptr, ""},
        {"empty: the home folder", "XDG_PICTURES_DIR=\"\"\n", nullptr, ""},
        {"neither $HOME nor absolute: passed over", "XDG_PICTURES_DIR=\"Pictures\"\n", nullptr, ""},
        {"unclosed quote: passed over", "XDG_PICTURES_DIR=\"$HOME/x\n", nullptr, ""},
        {"a relative environment value: passed over", "", "pics", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file of the row before; otherwise a row without a file would still find it.
        fs::remove_all(home() / ".config");
        if (!c.userDirs.empty()) writeFile(home() / ".config" / "user-dirs.dirs", c.userDirs);
        if (c.environment != nullptr) {
            vars_["XDG_PICTURES_DIR"] = c.environment;
        } else {
            vars_.erase("XDG_PICTURES_DIR");
        }
        // An empty want needs its own branch: home() / "" ends in a slash and does not compare
        // equal to home().
        const fs::path want = c.want.starts_with('/') ? fs::path(c.want)
                              : c.want.empty()        ? home()
                                                      : home() / c.want;
        EXPECT_EQ(picturesFolder(env()), want);
    }
}

// Both places hold a file, so the result shows which one was read. $HOME inside the file still
// means the home folder, not the folder that the file lies in.
TEST_F(ScreenPicture, UserDirsUnderXdgConfigHome) {
    writeFile(dir_ / "conf" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/elsewhere\"\n");
    writeFile(home() / ".config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/not-this\"\n");
    vars_["XDG_CONFIG_HOME"] = (dir_ / "conf").string();
    EXPECT_EQ(picturesFolder(env()), home() / "elsewhere");
}

// The third path begins with the same characters as the home folder, but the next one is s and not
// a slash, so it stays whole. A home of / is never shortened, since every absolute path would
// match it.
TEST_F(ScreenPicture, DisplayPathShortensTheHomeFolder) {
    EXPECT_EQ(displayPath("/home/u/Pictures/a.png", "/home/u"), "~/Pictures/a.png");
    EXPECT_EQ(displayPath("/home/u/Pictures/a.png", "/home/u/"), "~/Pictures/a.png");
    EXPECT_EQ(displayPath("/home/user2/a.png", "/home/u"), "/home/user2/a.png");
    EXPECT_EQ(displayPath("/srv/a.png", "/"), "/srv/a.png");
}

// Reads a PNG as RGB; empty when it cannot.
std::vector<png_byte> readRgb(const fs::path& path, int& width, int& height) {
    // libpng's simplified reader wants the version set before the first call. On failure width and
    // height keep the caller's values.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // Has to come before PNG_IMAGE_SIZE, which counts by the format: three bytes a pixel here, so
    // 720 x 348 needs 751680 bytes. It also makes libpng convert whatever the file holds to RGB.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return pixels;
}

TEST_F(ScreenPicture, SavedInTheWindowsColoursNeverOverwriting) {
    Page page;
    page.drawCharacter(1, 1, 'A');
    // The last pixel of the last row: a picture cut short by a row or a column would lose it.
    page.setPixel(719, 347, true);
    page.setPixel(360, 200, true);
    const fs::path folder = dir_ / "made" / "for it"; // missing: made
    // One fixed moment puts both saves in the same second, so they must compete for names. The
    // local time is worked out here as the saving code does it, which keeps the names equal in any
    // time zone.
    const std::time_t moment = 1700000000;
    std::tm local{};
    localtime_r(&moment, &local);
    // Someone's picture of that second is there already, with a second one.
    writeFile(folder / pictureName(local, 1), "earlier");

    std::vector<fs::path> saved;
    for (int i = 0; i < 2; ++i) {
        const auto result = saveScreenPicture(page, folder, moment);
        const auto* ok = std::get_if<PictureSaved>(&result);
        ASSERT_NE(ok, nullptr) << std::get<PictureNotSaved>(result).reason;
        saved.push_back(ok->path);
    }
    // Number 1 is taken by the earlier file, so the first save moves on to 2 and the second,
    // finding 2 taken as well, to 3.
    EXPECT_EQ(saved[0], folder / pictureName(local, 2));
    EXPECT_EQ(saved[1], folder / pictureName(local, 3));
    EXPECT_EQ(slurp(folder / pictureName(local, 1)), "earlier");

    int width = 0;
    int height = 0;
    const std::vector<png_byte> rgb = readRgb(saved[0], width, height);
    ASSERT_EQ(width, Page::kWidth);
    ASSERT_EQ(height, Page::kHeight);
    int lit = 0;
    for (int y = 0; y < Page::kHeight; ++y) {
        for (int x = 0; x < Page::kWidth; ++x) {
            // Rows follow each other without padding: pixel (719, 347) starts at 3 * (347 * 720 +
            // 719) = 751677, the last three bytes of the buffer.
            const png_byte* p = &rgb[3 * (y * Page::kWidth + x)];
            const auto& want = page.pixel(x, y) ? kWindowColours.lit : kWindowColours.dark;
            ASSERT_EQ(p[0], want[0]) << x << "," << y;
            ASSERT_EQ(p[1], want[1]) << x << "," << y;
            ASSERT_EQ(p[2], want[2]) << x << "," << y;
            lit += page.pixel(x, y) ? 1 : 0;
        }
    }
    // Guards the loop above, which would also pass on a page where the character had drawn
    // nothing.
    EXPECT_GT(lit, 2); // the glyph and the two points
    EXPECT_EQ(slurp(saved[0]), slurp(saved[1]));
}

TEST_F(ScreenPicture, NotSavedSaysWhyAndLeavesNothing) {
    // Permission bits do not stop root, so the save would succeed and the test would fail for no
    // good reason.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    const fs::path locked = dir_ / "locked";
    fs::create_directories(locked);
    // Read and search are left, so the folder itself can still be opened; what fails is creating
    // the temporary file in it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const auto result = saveScreenPicture(Page{}, locked, 1700000000);
    const auto* no = std::get_if<PictureNotSaved>(&result);
    ASSERT_NE(no, nullptr);
    EXPECT_NE(no->reason.find("cannot write in " + locked.string()), std::string::npos)
        << no->reason;
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(locked));
}

TEST_F(ScreenPicture, NotSavedWhereTheFolderCannotBeMade) {
    // Whatever is in the folder's way, the title says it is no folder.
    writeFile(dir_ / "plain", "a file, not a folder");
    // The link's target does not exist. The save must neither take the link for a folder nor
    // create the target through it.
    fs::create_symlink(dir_ / "nowhere", dir_ / "dangling");
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0666), 0);
    // The first folder has a plain file as its parent, while the other three are themselves
    // something else than a folder. The library may report these differently, but
    // saveScreenPicture turns "file exists" into "not a directory", so one text serves for all
    // four.
    for (const fs::path& folder :
         {dir_ / "plain" / "pics", dir_ / "plain", dir_ / "dangling", dir_ / "fifo"}) {
        const auto result = saveScreenPicture(Page{}, folder, 1700000000);
        const auto* no = std::get_if<PictureNotSaved>(&result);
        ASSERT_NE(no, nullptr) << folder;
        EXPECT_EQ(no->reason, "cannot make the folder " + folder.string() + ": Not a directory");
    }
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
}

// What the folder holds, by name (links and all).
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    // A directory is listed in no particular order; sorting makes the result fit for comparing
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(ScreenPicture, TakenNamesAreNeverWrittenOverNorFollowed) {
    // Each name of the second is taken by something that must stay as it is: a file, a link to a
    // file outside, a dangling link (which a plain exclusive create would refuse too, but a
    // rename would replace), a FIFO.
    const fs::path folder = dir_ / "pics";
    const fs::path outside = dir_ / "outside.txt";
    writeFile(outside, "outside");
    fs::create_directories(folder);
    const std::time_t moment = 1700000000;
    std::tm local{};
    localtime_r(&moment, &local);
    writeFile(folder / pictureName(local, 1), "earlier");
    // This link leads to a real file: writing through it would change outside.txt, which is read
    // again after the save.
    fs::create_symlink(outside, folder / pictureName(local, 2));
    fs::create_symlink(dir_ / "nowhere.png", folder / pictureName(local, 3));
    ASSERT_EQ(::mkfifo((folder / pictureName(local, 4)).c_str(), 0666), 0);

    const auto result = saveScreenPicture(Page{}, folder, moment);
    const auto* ok = std::get_if<PictureSaved>(&result);
    ASSERT_NE(ok, nullptr) << std::get<PictureNotSaved>(result).reason;
    // Each of the four taken names makes the rename report EEXIST, so finish goes on to n = 5.
    EXPECT_EQ(ok->path, folder / pictureName(local, 5));
    EXPECT_EQ(slurp(folder / pictureName(local, 1)), "earlier");
    EXPECT_EQ(slurp(outside), "outside");
    EXPECT_FALSE(fs::exists(dir_ / "nowhere.png"));
    EXPECT_TRUE(fs::is_fifo(folder / pictureName(local, 4)));
    // The four things put there and the new picture.
    EXPECT_EQ(entries(folder).size(), 5u); // no temporary file is left
}

TEST_F(ScreenPicture, BeyondTheFileSizeLimitNothingIsLeft) {
    // SIGXFSZ ignored, as the window has it: the write fails with its reason instead.
    Page page; // busy enough to make a picture of some 10 kB
    // The characters run from 33 to 122 and shift by 7 from row to row, so the page does not
    // compress to less than the 3000 bytes allowed below.
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            page.drawCharacter(row, column,
                               static_cast<unsigned char>(33 + (row * 7 + column) % 90));
        }
    }
    const fs::path folder = dir_ / "pics";
    writeFile(folder / "someone else's.png", "kept");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. The hard one stays as it was, so the old value can be set
    // again without privileges.
    rlimit small = saved;
    small.rlim_cur = 3000;
    std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the whole process, so it is lifted straight after this call, before a
    // failed check can leave the test. The write error makes finish return before it tries any
    // name.
    const auto result = saveScreenPicture(page, folder, 1700000000);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    const auto* no = std::get_if<PictureNotSaved>(&result);
    ASSERT_NE(no, nullptr) << "saved as " << std::get<PictureSaved>(result).path;
    EXPECT_NE(no->reason.find("File too large"), std::string::npos) << no->reason;
    // The neighbour's file is still there and no temporary file is beside it, so the clean-up took
    // away only what the save had made.
    EXPECT_EQ(entries(folder), std::vector<std::string>{"someone else's.png"});
}

TEST_F(ScreenPicture, ASignalDuringTheWriteRemovesTheTemporaryFile) {
    const fs::path folder = dir_ / "pics";
    fs::create_directories(folder);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        // The signal ends the process that receives it, so the picture is begun in a child and the
        // parent looks at what is left.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // As a window started from a terminal has them: a shell that started this test in
            // the background may have left SIGINT ignored, and an ignored signal stays ignored.
            for (const int s : {SIGTERM, SIGINT, SIGHUP}) std::signal(s, SIG_DFL);
            endOnSignalsRemovingPictures();
            // Still alive when the signal is raised, so its destructor never runs: if the file
            // goes, the signal handling has removed it.
            NewPicture file(folder);
            const std::string half(1000, 'x');
            file.write(half.data(), half.size());
            // The temporary file must be there before the signal, or the empty folder at the end
            // would prove nothing. _exit leaves out the exit handlers and the buffered output that
            // the child inherited from the test program.
            if (file.error() != 0 || entries(folder).size() != 1) ::_exit(3);
            ::raise(signal);
            ::_exit(4); // the signal did not end it
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must die of the signal itself; an ordinary exit with 128 + its number would
        // not pass. Status 3 means the file was not begun, 4 that the signal was survived.
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(fs::is_empty(folder));
    }
}

TEST_F(ScreenPicture, UserDirsThatIsNoPlainFileIsPassedOverAtOnce) {
    // A FIFO nobody writes to would block a read for ever; /dev/zero never ends; a file far
    // larger than any user-dirs.dirs is read only as far as a small limit.
    struct Case {
        const char* what;
        // Puts the thing to be tested at the given path. The folder above must exist already, as
        // mkfifo and create_symlink make none.
        std::function<void(const fs::path&)> make;
        std::string want; // below the home folder
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); }, ""},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, ""},
        {"a link to a plain file",
         [this](const fs::path& p) {
             writeFile(dir_ / "real-user-dirs", "XDG_PICTURES_DIR=\"$HOME/linked\"\n");
             fs::create_symlink(dir_ / "real-user-dirs", p);
         },
         "linked"},
        {"a huge file: its first lines count",
         [this](const fs::path& p) {
             // The filler is 1048576 bytes and the reading limit 65536, so the cut falls within
             // the # line, which is dropped. The second assignment would win if it were read,
             // since the last one counts.
             writeFile(p, "XDG_PICTURES_DIR=\"$HOME/first\"\n" + std::string(1 << 20, '#') +
                              "\nXDG_PICTURES_DIR=\"$HOME/beyond\"\n");
         },
         "first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home() / ".config");
        fs::create_directories(home() / ".config");
        c.make(home() / ".config" / "user-dirs.dirs");
        // Shared with the thread, so the promise lives until both are done with it, even when the
        // test gives up waiting first.
        auto found = std::make_shared<std::promise<fs::path>>();
        std::future<fs::path> folder = found->get_future();
        // Detached because joining a thread stuck in a read would hang the test instead of failing
        // it.
        std::thread([found, lookup = env()] { found->set_value(picturesFolder(lookup)); }).detach();
        // Must be fatal: get() below would wait without limit for a result that has not come.
        ASSERT_EQ(folder.wait_for(std::chrono::seconds(10)), std::future_status::ready)
            << "still reading user-dirs.dirs after 10 s";
        EXPECT_EQ(folder.get(), c.want.empty() ? home() : home() / c.want);
    }
}

} // namespace
} // namespace tsbox
