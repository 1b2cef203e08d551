// Whole sessions typed at random, function keys and hostile numbers included: every one must
// end normally (the script running out, F10, or Ctrl+C), never by a fault, a crash or a hang.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/support/script_harness.h"

namespace tsbox {
namespace {

// One random batch: a number-like text, an editing key, a function key, or a key for a
// continuation prompt.
std::string randomBatch(std::mt19937& rng) {
    static const char* const kNumbers[] = {
        "2",  ".4", "30",    "0",      "-1",    "1E30",  "1E-30", "-1E30", "3.4E38",  "1E39",
        "-0", "21", "22",    "-32768", "32767", "40000", "1 000", "1,2",   "abc",     "+",
        ".",  "1E", "7.5D1", "",       "99999", "-.5",   "1E-45", "0.5",   "12345678"};
    static const char* const kKeys[] = {
        "<Left>", "<Right>", "<Home>", "<End>",       "<Ins>",        "<Del>",
        "<BS>",   "<Esc>",   "<Tab>",  "<Ctrl+Left>", "<Ctrl+Right>", "<Ctrl+End>",
        "<Up>",   "<Down>",  "<F11>",  "<F12>",       "<Code 1>",     "<Code 200>",
        "x",      "d",       "D",      "<Enter>",     "<Enter>",      "<Enter>"};
    static const char* const kFunctionKeys[] = {
        "<F1>", "<F2>",       "<F3>",      "<F4>",     "<F5>", "<F6>", "<F7>", "<F8>",
        "<F9>", "<Shift+F1>", "<Ctrl+F2>", "<Alt+F5>", "<F6>", "<F5>", "<F4>"};
    std::uniform_int_distribution<int> kind(0, 9);
    const int k = kind(rng);
    auto pick = [&rng](const auto& table) {
        std::uniform_int_distribution<std::size_t> i(0, std::size(table) - 1);
        return std::string(table[i(rng)]);
    };
    if (k < 5) return pick(kNumbers) + "<Enter>";
    if (k < 8) return pick(kKeys);
    return pick(kFunctionKeys);
}

TEST(RandomSessions, EveryRunEndsNormally) {
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        std::mt19937 rng(seed);
        std::string script;
        std::uniform_int_distribution<int> length(1, 120);
        const int n = length(rng);
        for (int i = 0; i < n; ++i) script += randomBatch(rng) + "\n";
        if (seed % 3 == 0) script += "<F10>\n";
        SCOPED_TRACE("seed " + std::to_string(seed) + ":\n" + script);
        test_support::ScriptRun run;
        ASSERT_NO_THROW(run = test_support::runScript(script));
        EXPECT_TRUE(run.status == 0 || run.status == 130) << run.status;
    }
}

} // namespace
} // namespace tsbox
