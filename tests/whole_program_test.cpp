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

// A number typed into an entry line is stored before the function key pressed during it is
// serviced; what a later step makes of it (the optimum for an empty volume, the computed tuning,
// the keep-previous copy into the value in force) comes only after.
TEST(WholeProgram, AnEntryStoresItsNumberBeforeTheKeyPressedDuringItRuns) {
    const std::string vented = "<F1>\n2<Enter>\n.4<Enter>\n30<Enter>\n";
    const std::string sealed = "<F2>\n2<Enter>\n.4<Enter>\n30<Enter>\n";
    const std::string keptDriver = "<Enter>\n<Enter>\n<Enter>\n";
    struct Case {
        const char* label;
        std::string script; // ends at the volume entry of F5 or F6
        std::string row20;
    };
    const Case cases[] = {
        {"vented volume, then F5", vented + "3<F5><Enter>\n<Enter>\n",
         "Volume= 3.00 Cu Ft           Frequency="},
        {"vented tuning, then F9 and F5",
         vented + "<Enter>\n<Enter>\n35<F9><Enter>\n<F5>\n<Enter>\n<Enter>\n",
         "Volume= 2.16 Cu Ft           Frequency=35.0 Hz"},
        {"sealed volume, then F6", sealed + "2.5<F6><Enter>\n<Enter>\n",
         "Volume= 2.50 Cu Ft= 4320.00 Cu Inches"},
        // An empty entry stores 0; the optimum or the question asked again come after the key.
        {"empty sealed volume, then F5",
         sealed + "1<Enter>\n<Enter>\n<F2>\n" + keptDriver + "<F5><Enter>\n<Enter>\n",
         "Volume= 0.00 Cu Ft           Frequency="},
        {"empty vented volume, then F5",
         vented + "3<Enter>\n<Enter>\n<Enter>\n<F1>\n" + keptDriver + "<F5><Enter>\n<Enter>\n",
         "Volume= 0.00 Cu Ft           Frequency="},
        {"empty vented tuning, then F5",
         vented + "<Enter>\n<Enter>\n35<Enter>\n<F1>\n" + keptDriver +
             "<Enter>\n<Enter>\n<F5><Enter>\n<Enter>\n<Enter>\n",
         "Volume= 2.16 Cu Ft           Frequency= 0.0 Hz"},
        // The port calculator's volume is a keep-previous entry: 3 reaches the entry field, but
        // the copy into the volume in force, a later step, never runs.
        {"port volume, then F6",
         "<F5>\n2<Enter>\n30<Enter>\n4<Enter>\n0<Enter>\n<Enter>\n<F5>\n3<F6><Enter>\n<Enter>\n",
         "Volume= 2.00 Cu Ft= 3456.00 Cu Inches"},
    };
    for (const Case& c : cases) {
        const auto run = runScript(c.script + "!snap s\n");
        EXPECT_EQ(run.text("s", 20, 1, static_cast<int>(c.row20.size())), c.row20) << c.label;
    }
}

TEST(WholeProgram, ARefusedEntryCompletedWhileAKeyWaitsStoresTheNumberItEndsWith) {
    const auto run = runScript("<F1>\n2<Enter>\n.4<Enter>\n30<Enter>\n<Enter>\n<Enter>\n"
                               "x<F5><Enter>\n!snap refused\n35<Enter>\n!snap port\n"
                               "<Enter>\n<Enter>\n!snap s\n");
    // The refusal is part of the entry: the key waits, and the tuning is asked again.
    EXPECT_EQ(run.text("refused", 20, 1, 4), "Vas ");
    EXPECT_EQ(run.text("refused", 21, 60, 75), "Tune port to ? x");
    EXPECT_EQ(run.text("refused", 22, 1, 15), "Redo from start");
    EXPECT_EQ(run.text("refused", 23, 1, 2), "? ");
    EXPECT_EQ(run.row("port", 20), paddedRow("Volume="));
    EXPECT_EQ(run.row("port", 21), kBlankRow);
    EXPECT_EQ(run.row("s", 20), paddedRow("Volume= 2.16 Cu Ft           Frequency=35.0 Hz"));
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
