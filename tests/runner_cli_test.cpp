// tsbox-script as a user runs it: arguments, script errors with line numbers, the output
// directory, the snapshot files, exit statuses and beeps.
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
        const fs::path in = write("stdin.txt", stdinText);
        const std::string cmd = std::string("'") + TSBOX_SCRIPT_BIN + "' " + args + " <'" +
                                in.string() + "' >'" + (dir_ / "out.txt").string() + "' 2>'" +
                                (dir_ / "err.txt").string() + "'";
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

TEST_F(RunnerCli, TheLongestSnapshotNameIsAFileName) {
    const std::string name(251, 'n'); // with ".png", 255 bytes
    const auto keys = write("s.keys", "!snap " + name + "\n");
    const Result r = run(keys.string() + " " + (dir_ / "o").string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "o" / (name + ".png")));
    EXPECT_TRUE(fs::exists(dir_ / "o" / (name + ".txt")));
}

} // namespace
