// tsbox-script as a user runs it: arguments, script errors with line numbers, the output
// directory, the snapshot files, exit statuses and beeps; and the options both programs take.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out, err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class RunnerCli : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tsbox-cli-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_ / "locked", fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }
    Result run(const std::string& args, const std::string& stdinText = "") {
        return runProgram(TSBOX_SCRIPT_BIN, args, stdinText);
    }
    // Runs a program in the test's folder, without a graphical display.
    Result runProgram(const std::string& program, const std::string& args,
                      const std::string& stdinText = "") {
        const fs::path in = write("stdin.txt", stdinText);
        const std::string cmd =
            "cd '" + dir_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
            program + "' " + args + " <'" + in.string() + "' >'" + (dir_ / "out.txt").string() +
            "' 2>'" + (dir_ / "err.txt").string() + "'";
        const int raw = std::system(cmd.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(dir_ / "out.txt");
        r.err = slurp(dir_ / "err.txt");
        return r;
    }
    fs::path dir_;
};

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
        {script, "--help", 0, "Usage: tsbox-script SCRIPT OUTDIR\n", ""},
        {script, "-h", 0, "Usage: tsbox-script SCRIPT OUTDIR\n", ""},
        {script, "--version", 0, version, ""},
        {script, "--bogus a b", 2, "",
         "tsbox-script: unknown option '--bogus'\nUsage: tsbox-script"},
        {script, "one", 2, "", "tsbox-script: expected a SCRIPT and an OUTDIR\nUsage:"},
        {window, "--help", 0, "Usage: tsbox [--grab-keyboard]\n", ""},
        {window, "--grab-keyboard --version", 0, version, ""},
        {window, "-x", 2, "", "tsbox: unknown option '-x'\nUsage: tsbox [--grab-keyboard]\n"},
        {window, "design.keys", 2, "", "tsbox: unexpected argument 'design.keys'\nUsage: tsbox"},
        // Right options, but no display to open the window on.
        {window, "--grab-keyboard", 1, "", "tsbox: no graphical display available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.args);
        const Result r = runProgram(c.program, c.args);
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
    EXPECT_NE(runProgram(window, "--help").out.find("--grab-keyboard  "), std::string::npos);
    EXPECT_EQ(runProgram(script, "--version").out, version);
}

TEST_F(RunnerCli, DoubleDashEndsTheOptions) {
    write("-odd.keys", "!snap s\n");
    const Result r = run("-- -odd.keys -out");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "-out" / "s.png"));
}

} // namespace
