// Start-up: the record's first values and the fixed constants as the formulas see them.
#include "core/start_up.h"

#include <gtest/gtest.h>

#include "tests/support/headless_console.h"

namespace tsbox {
namespace {

DesignState startedState() {
    test_support::HeadlessConsole h;
    DesignState d;
    startUp(d, h.console);
    return d;
}

TEST(StartUp, StartUpStoresTheConstantsAsSingles) {
    const DesignState d = startedState();
    EXPECT_EQ(d.kE, 2.71828f);
    EXPECT_NE(static_cast<double>(d.kE), 2.718281828459045);
    EXPECT_EQ(d.kLn2, 0.6931471f);
    EXPECT_EQ(d.kSplConstant, 1180.0f);
    EXPECT_EQ(d.kInchToMmRadius, 12.7f);
    EXPECT_EQ(d.unitLabel, "CU FT");
    EXPECT_EQ(d.clearCount, 1);
    EXPECT_EQ(d.roundPort, 1);
}

} // namespace
} // namespace tsbox
