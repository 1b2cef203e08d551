// The function-key rules with the program's own handlers: keys pressed in the middle of a
// design, during an entry line, or again while their own design runs.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/script_harness.h"

namespace tsbox {
namespace {

using test_support::kBlankRow;
using test_support::paddedRow;
using test_support::runScript;

// The vented design of the worked driver, every question after the driver answered with Enter.
const std::string kVentedRest = ".4<Enter>\n30<Enter>\n<Enter>\n<Enter>\n<Enter>\n";

TEST(WholeProgram, F9DuringTheVasEntryClearsAfterEnterAndTheDesignStops) {
    const auto run = runScript("<F1>\n2<F9>\n!snap typing\n<Enter>\n!snap after\n");
    EXPECT_EQ(run.row("typing", 20), paddedRow("Vas (mechanical compliance) 2"));
    for (int r : {20, 21, 22, 24}) EXPECT_EQ(run.row("after", r), kBlankRow) << r;
    EXPECT_EQ(run.row("after", 23), paddedRow(std::string(70, ' ') + "Ready"));
}

TEST(WholeProgram, F1PressedThreeTimesDuringItsRunRunsItOnceMore) {
    const auto run = runScript("<F1>\n2<Enter>\n<F1>\n<Shift+F1>\n<F1>\n" + kVentedRest +
                               "!snap second\n<Enter>\n<Enter>\n<Enter>\n<Enter>\n<Enter>\n"
                               "<Enter>\n!snap end\n");
    // The second run starts before "Ready": its Vas prompt stands on a cleared prompt area.
    EXPECT_EQ(run.row("second", 20), paddedRow("Vas (mechanical compliance) "));
    EXPECT_EQ(run.text("second", 23, 71, 75), "     ");
    // After it, the main loop waits: no third run.
    EXPECT_EQ(run.text("end", 20, 1, 33), "Vas (mechanical compliance)  2.00");
    EXPECT_EQ(run.text("end", 23, 65, 75), "Done  Ready");
}

TEST(WholeProgram, AnotherDesignKeyDuringAnEntryStartsThatDesignAfterEnter) {
    const auto run = runScript("<F1>\n2<F2>\n!snap typing\n<Enter>\n!snap sealed\n");
    EXPECT_EQ(run.row("typing", 20), paddedRow("Vas (mechanical compliance) 2"));
    // The sealed design starts at the entry's service point: a fresh driver entry.
    EXPECT_EQ(run.row("sealed", 20), paddedRow("Vas (mechanical compliance) "));
    EXPECT_EQ(run.row("sealed", 21), kBlankRow);
}

TEST(WholeProgram, DigitsTypedAtReadyReachTheFirstEntryLine) {
    const auto run = runScript("2\n<F1>\n!snap s\n");
    EXPECT_EQ(run.row("s", 20), paddedRow("Vas (mechanical compliance) 2"));
}

TEST(WholeProgram, F10DuringAnEntryEndsTheRunAfterEnter) {
    const auto run = runScript("<F1>\n2<F10>\n!snap typing\n<Enter>\n!snap never\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.snaps.count("typing"));
    EXPECT_FALSE(run.snaps.count("never"));
}

TEST(WholeProgram, F3AndF7DoNothingAndLeaveNoCharacter) {
    const auto run = runScript("<F3><F7>\n!snap ready\n<F1>\n<F3>2<F7><Alt+F3>\n!snap s\n");
    EXPECT_EQ(run.row("ready", 20), kBlankRow);
    EXPECT_EQ(run.row("s", 20), paddedRow("Vas (mechanical compliance) 2"));
}

} // namespace
} // namespace tsbox
