#pragma once
// What the calculators leave when they go back to the main loop: the prompt area blank but for
// "Ready" at row 23, column 71.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/script_harness.h"

namespace tsbox::test_support {

inline void expectPromptAreaLeftBlank(const ScriptRun& run, const std::string& snap,
                                      const std::string& label = "") {
    const std::string what = label.empty() ? snap : label;
    for (int r : {20, 21, 22, 24}) EXPECT_EQ(run.row(snap, r), kBlankRow) << what << " row " << r;
    EXPECT_EQ(run.row(snap, 23), paddedRow(std::string(70, ' ') + "Ready")) << what;
}

} // namespace tsbox::test_support
