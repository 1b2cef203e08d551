// The two mappings of the graph: pixel column to frequency, level to pixel row.
#include "graph/sweep.h"

#include <gtest/gtest.h>

#include <sstream>

#include "console/console.h"
#include "console/headless.h"
#include "core/design_state.h"

namespace tsbox {
namespace {

DesignState startedState() {
    std::ostringstream out, err;
    HeadlessPresentation p(
        {}, [](const std::string&, const Page&) {}, out, err);
    Console console(p);
    DesignState d;
    startUp(d, console);
    return d;
}

TEST(Sweep, ColumnsMapToFrequenciesThatRunAHairLow) {
    const DesignState d = startedState();
    struct Case {
        std::int16_t column;
        double hz;
        double halfDigit; // half a unit in the last digit given
    };
    const Case cases[] = {
        {40, 9.99999, 5e-6},   {153, 19.99997, 5e-6}, {266, 39.99992, 5e-6},
        {379, 79.9998, 5e-5},  {492, 159.9995, 5e-5}, {605, 319.9988, 5e-5},
        {718, 639.9974, 5e-5}, {719, 643.9352, 5e-5}, {720, 647.8973, 5e-5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(frequencyAtColumn(d, c.column), c.hz, c.halfDigit) << c.column;
    }
}

TEST(Sweep, LevelsMapToRowsByTruncation) {
    const DesignState d = startedState();
    struct Case {
        float level;
        int row;
    };
    for (const Case c : {Case{9, 0}, Case{7, 20}, Case{3, 60}, Case{0.05f, 89}, Case{0, 90},
                         Case{-0.05f, 90}, Case{-3, 120}, Case{-10, 190}, Case{-15, 240}}) {
        EXPECT_EQ(rowForLevel(d, c.level), c.row) << c.level;
    }
}

TEST(Sweep, StartUpStoresTheConstantsAsSingles) {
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
