// tsbox-script as a user runs it: arguments, script errors with line numbers, the output
// directory, the snapshot files, exit statuses and beeps; and as a hostile user or an unlucky
// system runs it: links and FIFOs in the output directory, a full disk, signals, huge or
// unreadable scripts, control bytes, a standard output that fails. And the options that both
// programs, tsbox-script and tsbox, take.
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "console/frontend/snapshot.h"
#include "tests/support/script_harness.h"
#include "tests/support/test_directory.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out, err;
};

// How the shell starts the runner: commands before it (ulimit, trap), a command it runs under
// (timeout), where standard input comes from and standard output goes.
struct Shell {
    std::string before;
    std::string under;
    std::string in;  // a file, or empty for the test's stdin.txt
    std::string out; // a file, or empty for the test's out.txt
};

constexpr std::size_t kLimit = 64u * 1024u * 1024u;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class RunnerCli : public ::testing::Test {
  protected:
    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }
    Result run(const std::string& args, const std::string& stdinText = "") {
        write("stdin.txt", stdinText);
        return run(args, Shell{});
    }
    // Runs a program in the test's folder, without a graphical display.
    Result runWithoutDisplay(const std::string& program, const std::string& args) {
        Shell shell;
        shell.before = "cd '" + dir_.string() + "' &&";
        shell.under = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
        return run(args, shell, program);
    }
    Result run(const std::string& args, const Shell& shell,
               const std::string& program = TSBOX_SCRIPT_BIN) {
        const fs::path in = shell.in.empty() ? dir_ / "stdin.txt" : fs::path(shell.in);
        const fs::path out = shell.out.empty() ? dir_ / "out.txt" : fs::path(shell.out);
        if (shell.in.empty() && !fs::exists(in)) write("stdin.txt", "");
        fs::remove(dir_ / "out.txt");
        const std::string cmd = shell.before + " " + shell.under + " '" + program + "' " + args +
                                " <'" + in.string() + "' >'" + out.string() + "' 2>'" +
                                (dir_ / "err.txt").string() + "'";
        const int raw = std::system(cmd.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(dir_ / "out.txt");
        r.err = slurp(dir_ / "err.txt");
        return r;
    }
    // The names in a directory.
    static std::set<std::string> entries(const fs::path& dir) {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename());
        return names;
    }
    tsbox::test_support::TestDirectory scratch_{"tsbox-cli"};
    const fs::path& dir_ = scratch_.path();
};

// The pixels of a PNG file as 8-bit grey, row after row; empty if it is no PNG.
std::vector<unsigned char> greyPixels(const std::string& png, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    image.format = PNG_FORMAT_GRAY;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    return pixels;
}

TEST_F(RunnerCli, StartUpSnapshotFiles) {
    const auto script = write("s.keys", "# start-up\n\n   !snap start  \r\n");
    const Result r = run(script.string() + " " + (dir_ / "out").string());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "end of script\n");
    const std::string text = slurp(dir_ / "out" / "start.txt");
    ASSERT_EQ(text.size(), 25u * 81u);
    for (int row = 0; row < 25; ++row) EXPECT_EQ(text[row * 81 + 80], '\n');
    EXPECT_EQ(text.substr(22 * 81 + 70, 5), "Ready");
    // An 8-bit greyscale PNG of 720 x 348.
    const std::string png = slurp(dir_ / "out" / "start.png");
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) |
               (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) |
               static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 720u);
    EXPECT_EQ(be32(20), 348u);
    EXPECT_EQ(png[24], 8); // bit depth
    EXPECT_EQ(png[25], 0); // greyscale
}

TEST_F(RunnerCli, ScriptFromStandardInputWithBeepsAndStatuses) {
    // Up in an entry line beeps; Ctrl+C in it ends the run with 130 and nothing after it runs.
    Result r = run("- " + (dir_ / "o").string(), "<F1>\n<Up><Up>\n<Ctrl+C>\n!snap never\n");
    EXPECT_EQ(r.status, 130);
    EXPECT_EQ(r.out, "beep\nbeep\n");
    EXPECT_FALSE(fs::exists(dir_ / "o" / "never.png"));
    r = run("- " + (dir_ / "o").string(), "<F10>\n!snap never\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST_F(RunnerCli, BadInputIsReportedBeforeAnythingRuns) {
    struct Case {
        std::string script;
        std::string message; // expected start of standard error after the script name
    };
    const Case cases[] = {
        {"<F1>\n\n<Bogus>\n", ":3: unknown key name <Bogus>"},
        {"12<Enter\n", ":1: unclosed '<'"},
        {"# ok\n!snap\n", ":2: malformed directive"},
        {"!snap a/b\n", ":1: snapshot name must be a plain file name"},
        {"!snap ..\n", ":1: snapshot name"},
        {"!page 2 x\n", ":1: page must be 0 or 1"},
        {"<Code 0>\n", ":1: unknown key name <Code 0>"},
        {"<enter>\n", ":1: unknown key name <enter>"},
        {"!snap " + std::string(252, 'n') + "\n", ":1: snapshot name too long for a file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto script = write("bad.keys", c.script + "!snap shouldnotexist\n");
        const Result r = run(script.string() + " " + (dir_ / "bad-out").string());
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind(script.string() + c.message, 0), 0u) << r.err;
        EXPECT_FALSE(fs::exists(dir_ / "bad-out" / "shouldnotexist.txt"));
    }
    EXPECT_EQ(run("").status, 2);
    EXPECT_EQ(run("a b c").status, 2);
    EXPECT_EQ(run((dir_ / "missing.keys").string() + " " + dir_.string()).status, 2);
}

TEST_F(RunnerCli, OutputDirectoryIsCreatedOrRefused) {
    const auto script = write("s.keys", "!snap s\n");
    EXPECT_EQ(run(script.string() + " " + (dir_ / "new" / "deeper").string()).status, 0);
    EXPECT_TRUE(fs::exists(dir_ / "new" / "deeper" / "s.png"));
    const auto file = write("plainfile", "x");
    const Result r = run(script.string() + " " + (file / "sub").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot create output directory"), std::string::npos);
}

TEST_F(RunnerCli, SnapshotFilesDecodeToThePagesPixels) {
    const std::string script = "!snap start\n<F1>\n2<Enter>\n.4<Enter>\n30<Enter>\n<Enter>\n"
                               "<Enter>\n<Enter>\n!snap vented\n!page 1 hidden\n";
    const auto keys = write("s.keys", script);
    ASSERT_EQ(run(keys.string() + " " + (dir_ / "o").string()).status, 0);
    const auto inProcess = tsbox::test_support::runScript(script);
    for (const std::string name : {"start", "vented", "hidden"}) {
        SCOPED_TRACE(name);
        int width = 0, height = 0;
        const auto pixels = greyPixels(slurp(dir_ / "o" / (name + ".png")), width, height);
        ASSERT_EQ(width, 720);
        ASSERT_EQ(height, 348);
        ASSERT_EQ(pixels.size(), 720u * 348u);
        const std::uint8_t* page = inProcess.snap(name).pixelData();
        int lit = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            ASSERT_EQ(pixels[i], page[i] ? 255 : 0) << "pixel " << i % 720 << ", " << i / 720;
            lit += page[i] ? 1 : 0;
        }
        if (name != "hidden") {
            EXPECT_GT(lit, 1000); // the frame and the labels are there
        }
        EXPECT_EQ(slurp(dir_ / "o" / (name + ".txt")), tsbox::pageText(inProcess.snap(name)));
    }
    // Nothing but the pairs: no temporary file is left.
    EXPECT_EQ(entries(dir_ / "o"),
              (std::set<std::string>{"start.png", "start.txt", "vented.png", "vented.txt",
                                     "hidden.png", "hidden.txt"}));
}

TEST_F(RunnerCli, SnapshotsReplaceLinksAndFifosWithoutWritingThroughThem) {
    // Whatever stands in the output directory under a snapshot's name is replaced as an entry:
    // nothing outside is written, created or emptied, and a FIFO does not stop the run.
    enum class Kind { kSymlink, kDanglingSymlink, kHardLink, kFifo };
    const auto keys = write("s.keys", "!snap x\n");
    for (const Kind kind : {Kind::kSymlink, Kind::kDanglingSymlink, Kind::kHardLink, Kind::kFifo}) {
        for (const std::string ext : {".png", ".txt"}) {
            SCOPED_TRACE(static_cast<int>(kind));
            SCOPED_TRACE(ext);
            const fs::path out = dir_ / "o", elsewhere = dir_ / "elsewhere";
            fs::remove_all(out);
            fs::remove_all(elsewhere);
            fs::create_directories(out);
            fs::create_directories(elsewhere);
            std::ofstream(elsewhere / "precious") << "the user's own";
            const fs::path entry = out / ("x" + ext);
            switch (kind) {
            case Kind::kSymlink:
                fs::create_symlink("../elsewhere/precious", entry);
                break;
            case Kind::kDanglingSymlink:
                fs::create_symlink("../elsewhere/nothing", entry);
                break;
            case Kind::kHardLink:
                fs::create_hard_link(elsewhere / "precious", entry);
                break;
            case Kind::kFifo:
                ASSERT_EQ(::mkfifo(entry.c_str(), 0644), 0);
                break;
            }
            const Result r =
                run(keys.string() + " " + out.string(), Shell{"", "timeout 30", "", ""});
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(slurp(elsewhere / "precious"), "the user's own");
            EXPECT_EQ(entries(elsewhere), std::set<std::string>{"precious"});
            for (const std::string e : {".png", ".txt"}) {
                ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(out / ("x" + e)))) << e;
            }
            EXPECT_EQ(slurp(out / "x.txt").size(), 25u * 81u);
            EXPECT_EQ(entries(out), (std::set<std::string>{"x.png", "x.txt"}));
        }
    }
}

TEST_F(RunnerCli, TheWritabilityCheckLeavesTheUsersFilesAlone) {
    // A file, a link and a FIFO named as the runner's check once was: all stay as they were.
    const auto keys = write("s.keys", "!snap s\n");
    const fs::path out = dir_ / "o";
    fs::create_directories(out);
    std::ofstream(dir_ / "precious") << "the user's own";
    std::ofstream(out / ".tsbox-script-probe") << "mine";
    fs::create_symlink("../precious", out / "link");
    ASSERT_EQ(::mkfifo((out / "fifo").c_str(), 0644), 0);
    const Result r = run(keys.string() + " " + out.string(), Shell{"", "timeout 30", "", ""});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(out / ".tsbox-script-probe"), "mine");
    EXPECT_EQ(slurp(dir_ / "precious"), "the user's own");
    EXPECT_TRUE(fs::is_symlink(out / "link"));
    EXPECT_EQ(fs::status(out / "fifo").type(), fs::file_type::fifo);
    EXPECT_EQ(entries(out),
              (std::set<std::string>{".tsbox-script-probe", "fifo", "link", "s.png", "s.txt"}));
}

TEST_F(RunnerCli, TheLongestSnapshotNameIsAFileName) {
    const std::string name(251, 'n'); // with ".png", 255 bytes
    const auto keys = write("s.keys", "!snap " + name + "\n");
    const Result r = run(keys.string() + " " + (dir_ / "o").string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "o" / (name + ".png")));
    EXPECT_TRUE(fs::exists(dir_ / "o" / (name + ".txt")));
}

TEST_F(RunnerCli, AScriptOver64MiBIsRefusedAndNoMoreOfItIsRead) {
    // Sparse files: a snapshot, then a comment that runs to the end of the file.
    auto script = [&](const std::string& name, std::size_t size) {
        const fs::path p = write(name, "!snap ok\n#");
        fs::resize_file(p, size);
        return p;
    };
    const fs::path atLimit = script("at-limit.keys", kLimit);
    const fs::path over = script("over.keys", kLimit + 1);
    struct Case {
        std::string script; // a file, or "-" for standard input
        fs::path in;
        bool accepted;
    };
    const std::string out = (dir_ / "o").string();
    const Case cases[] = {
        {atLimit.string(), "", true},
        {over.string(), "", false},
        {"-", atLimit, true},
        {"-", over, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script + " " + c.in.string());
        fs::remove_all(dir_ / "o");
        const Result r = run(c.script + " " + out, Shell{"", "", c.in.string(), ""});
        if (c.accepted) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(fs::exists(dir_ / "o" / "ok.png"));
        } else {
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, c.script + ": script too large (limit 64 MiB)\n");
            EXPECT_FALSE(fs::exists(dir_ / "o"));
        }
    }
    // Through a pipe the same limit holds; and an endless input is refused, not read for ever.
    for (const auto& [from, accepted] : {std::pair{"cat '" + atLimit.string() + "'", true},
                                         std::pair{"cat '" + over.string() + "'", false},
                                         std::pair{std::string("cat /dev/zero"), false}}) {
        SCOPED_TRACE(from);
        const std::string cmd = from + " | '" + TSBOX_SCRIPT_BIN + "' - '" + out + "' 2>'" +
                                (dir_ / "err.txt").string() + "' >/dev/null";
        const int raw = std::system(("bash -o pipefail -c \"" + cmd + "\" ; exit $?").c_str());
        const std::string err = slurp(dir_ / "err.txt");
        if (accepted) {
            EXPECT_EQ(err, "end of script\n");
        } else {
            EXPECT_EQ(err, "-: script too large (limit 64 MiB)\n");
            EXPECT_NE(raw, 0);
        }
    }
    // Reading stops one byte past the limit: what follows stays for the next reader.
    const fs::path longer = script("longer.keys", kLimit + 6);
    const std::string cmd = "{ '" + std::string(TSBOX_SCRIPT_BIN) + "' - '" + out +
                            "' 2>/dev/null; wc -c; } <'" + longer.string() + "' >'" +
                            (dir_ / "rest.txt").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(std::stoi(slurp(dir_ / "rest.txt")), 5);
}

TEST_F(RunnerCli, AScriptThatCannotBeReadIsAnError) {
    const std::string out = (dir_ / "o").string();
    Result r = run("- " + out, Shell{"", "", dir_.string(), ""}); // standard input a directory
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "tsbox-script: cannot read standard input: Is a directory\n");
    r = run(dir_.string() + " " + out);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "tsbox-script: " + dir_.string() + ": cannot read the script: Is a directory\n");
    r = run((dir_ / "missing.keys").string() + " " + out);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(RunnerCli, MessagesShowControlBytesEscaped) {
    struct Case {
        std::string script;
        std::string shown; // in the message
    };
    const Case cases[] = {
        {"<F1\x1b]0;owned\x07>\n", "<F1\\x1b]0;owned\\x07>"},
        {"!snap \x1b[2J\n", "\\x1b[2J"},
        {"!page \x9b"
         "1 x\n",
         "\\x9b"
         "1"},
        {"!page \xc2\x9b"
         "1 x\n",
         "\\xc2\\x9b"
         "1"},
        {"!frob \x7f\x01 \xc3\xa9\n", "\\x7f\\x01 \xc3\xa9"}, // a UTF-8 letter stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const Result r = run("- " + (dir_ / "o").string(), c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
        for (char ch : r.err.substr(0, r.err.size() - 1)) {
            EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << r.err;
        }
    }
    // The names on the command line too.
    const Result r = run("'" + (dir_ / "a\x1b[2Jb").string() + "' " + (dir_ / "o").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("a\\x1b[2Jb"), std::string::npos) << r.err;
}

TEST_F(RunnerCli, BeepsThatCannotBeWrittenStopTheRun) {
    // Up in an entry line beeps; the snapshot after it is never taken.
    write("stdin.txt", "<F1>\n<Up>\n!snap after\n<Up>\n");
    const Result r = run("- " + (dir_ / "o").string(), Shell{"", "", "", "/dev/full"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "tsbox-script: cannot write standard output: No space left on device\n");
    EXPECT_FALSE(fs::exists(dir_ / "o" / "after.png"));

    // A pipe nobody reads, with SIGPIPE ignored as some shells and services start programs.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    const fs::path err = dir_ / "pipe-err.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGPIPE, SIG_IGN);
        const int in = ::open((dir_ / "stdin.txt").c_str(), O_RDONLY);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(in, 0);
        ::dup2(fds[1], 1);
        ::dup2(e, 2);
        const std::string out = (dir_ / "o2").string();
        ::execl(TSBOX_SCRIPT_BIN, "tsbox-script", "-", out.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(slurp(err), "tsbox-script: cannot write standard output: Broken pipe\n");
}

TEST_F(RunnerCli, RunningOutOfMemoryIsAnInternalFault) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    // 48 MB of script under a 40 MB address-space limit.
    std::string lines;
    lines.reserve(48u << 20);
    while (lines.size() < (48u << 20)) lines += "1\n";
    const fs::path big = write("big.keys", lines);
    const Result r =
        run(big.string() + " " + (dir_ / "o").string(), Shell{"ulimit -v 40000;", "", "", ""});
    EXPECT_EQ(r.status, 70);
    EXPECT_EQ(r.err, "tsbox-script: out of memory\n");
#endif
}

TEST_F(RunnerCli, AFailedWriteLeavesTheOldPairAndStopsTheRun) {
    // A limit on file size fails writes as a full disk does, and needs no privilege: a text file
    // (2,025 bytes) fits in 2,048 bytes, the PNG of a design does not. The runner ignores
    // SIGXFSZ itself, so the caller need not: it is not ended by the signal, with its temporary
    // files left behind.
    const Shell full{"trap '' XFSZ;", "prlimit --fsize=2048", "", ""};
    const fs::path out = dir_ / "o";
    const auto keys = write("s.keys", "<F1>\n2<Enter>\n.4<Enter>\n30<Enter>\n<Enter>\n<Enter>\n"
                                      "<Enter>\n!snap a\n<F1>\n!snap b\n");
    ASSERT_EQ(run(keys.string() + " " + (dir_ / "unlimited").string()).status, 0);
    ASSERT_GT(fs::file_size(dir_ / "unlimited" / "a.png"), 2048u);
    Result r;
    for (const Shell& limited : {full, Shell{"", "prlimit --fsize=2048", "", ""}}) {
        SCOPED_TRACE(limited.before);
        r = run(keys.string() + " " + out.string(), limited);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err,
                  "tsbox-script: cannot write " + (out / "a.png").string() + ": File too large\n");
        EXPECT_TRUE(entries(out).empty()); // no half pair, no temporary file, no b
    }

    // Over a good pair: the old pair stays, whole.
    const auto old = write("old.keys", "<F1>\n2<Enter>\n!snap a\n");
    ASSERT_EQ(run(old.string() + " " + out.string()).status, 0);
    const std::string oldPng = slurp(out / "a.png"), oldText = slurp(out / "a.txt");
    r = run(keys.string() + " " + out.string(), full);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(slurp(out / "a.png"), oldPng);
    EXPECT_EQ(slurp(out / "a.txt"), oldText);
    EXPECT_EQ(entries(out), (std::set<std::string>{"a.png", "a.txt"}));

    // A text file that cannot be put in place (a directory has its name): the new picture is
    // taken back, the old one stays.
    fs::remove(out / "a.txt");
    fs::create_directory(out / "a.txt");
    r = run(keys.string() + " " + out.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "tsbox-script: cannot write " + (out / "a.txt").string() + ": Is a directory\n");
    EXPECT_EQ(slurp(out / "a.png"), oldPng);
    EXPECT_EQ(entries(out), (std::set<std::string>{"a.png", "a.txt"}));
}

TEST_F(RunnerCli, ASignalDuringSnapshotsLeavesAWholePairAndNoTemporaryFile) {
    const fs::path out = dir_ / "o", reference = dir_ / "reference";
    // The old pair: a vented design's screen; the new one: the start-up screen, many times.
    const auto old = write("old.keys", "<F1>\n2<Enter>\n!snap s\n");
    ASSERT_EQ(run(old.string() + " " + reference.string()).status, 0);
    const std::string oldPng = slurp(reference / "s.png"), oldText = slurp(reference / "s.txt");
    std::string many;
    for (int i = 0; i < 4000; ++i) many += "!snap s\n";
    const auto keys = write("many.keys", many);
    ASSERT_EQ(run(write("one.keys", "!snap s\n").string() + " " + (dir_ / "new").string()).status,
              0);
    const std::string newPng = slurp(dir_ / "new" / "s.png"),
                      newText = slurp(dir_ / "new" / "s.txt");
    ASSERT_NE(oldPng, newPng);

    int trial = 0;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (int i = 0; i < 6; ++i, ++trial) {
            SCOPED_TRACE("signal " + std::to_string(signal) + ", trial " + std::to_string(i));
            fs::remove_all(out);
            fs::create_directories(out);
            fs::copy_file(reference / "s.png", out / "s.png");
            fs::copy_file(reference / "s.txt", out / "s.txt");
            const pid_t pid = ::fork();
            if (pid == 0) {
                for (int s : {SIGTERM, SIGINT, SIGHUP}) ::signal(s, SIG_DFL);
                const int devNull = ::open("/dev/null", O_RDWR);
                ::dup2(devNull, 0);
                ::dup2(devNull, 1);
                ::dup2(devNull, 2);
                ::execl(TSBOX_SCRIPT_BIN, "tsbox-script", keys.c_str(), out.c_str(),
                        static_cast<char*>(nullptr));
                ::_exit(127);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10 + 7 * trial));
            ::kill(pid, signal);
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFSIGNALED(status)) << status; // ended by the signal, as usual
            EXPECT_EQ(WTERMSIG(status), signal);
            EXPECT_EQ(entries(out), (std::set<std::string>{"s.png", "s.txt"}));
            const std::string png = slurp(out / "s.png"), text = slurp(out / "s.txt");
            EXPECT_TRUE((png == oldPng && text == oldText) || (png == newPng && text == newText));
        }
    }
}

TEST_F(RunnerCli, BothProgramsTellTheirUsageAndVersion) {
    const std::string script = TSBOX_SCRIPT_BIN;
    const std::string window = TSBOX_WINDOW_BIN;
    const std::string version = std::string("tsbox ") + TSBOX_VERSION + "\n";
    struct Case {
        std::string program, args;
        int status;
        std::string out, err; // expected starts of standard output and standard error
    };
    const Case cases[] = {
        {script, "--help", 0, "Usage: tsbox-script [--] SCRIPT OUTDIR\n", ""},
        {script, "-h", 0, "Usage: tsbox-script [--] SCRIPT OUTDIR\n", ""},
        {script, "--version", 0, version, ""},
        {script, "--bogus a b", 2, "",
         "tsbox-script: unknown option '--bogus'\nUsage: tsbox-script"},
        {script, "one", 2, "", "tsbox-script: expected a SCRIPT and an OUTDIR\nUsage:"},
        {window, "--help", 0, "Usage: tsbox [--grab-keyboard] [--whole-pixels]\n", ""},
        {window, "--grab-keyboard --version", 0, version, ""},
        {window, "--whole-pixels --grab-keyboard --version", 0, version, ""},
        {window, "-x", 2, "",
         "tsbox: unknown option '-x'\nUsage: tsbox [--grab-keyboard] [--whole-pixels]\n"},
        {window, "design.keys", 2, "", "tsbox: unexpected argument 'design.keys'\nUsage: tsbox"},
        // What a message quotes is shown harmlessly: no escape reaches the terminal.
        {window, "\"$(printf -- '--\\033[31m')\"", 2, "", "tsbox: unknown option '--\\x1b[31m'\n"},
        // Right options, but no display to open the window on.
        {window, "--grab-keyboard", 1, "", "tsbox: no graphical display available"},
        {window, "--whole-pixels", 1, "", "tsbox: no graphical display available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.args);
        const Result r = runWithoutDisplay(c.program, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out.substr(0, c.out.size()), c.out);
        if (c.out.empty()) {
            EXPECT_EQ(r.out, "");
        }
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "");
        }
    }
    // The help names every option; the version is the whole of its output.
    EXPECT_NE(runWithoutDisplay(window, "--help").out.find("--grab-keyboard  "), std::string::npos);
    EXPECT_EQ(runWithoutDisplay(script, "--version").out, version);
}

TEST_F(RunnerCli, DoubleDashEndsTheOptions) {
    write("-odd.keys", "!snap s\n");
    const Result r = runWithoutDisplay(TSBOX_SCRIPT_BIN, "-- -odd.keys -out");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "-out" / "s.png"));
}

} // namespace
