// The two mappings of the graph: pixel column to frequency, level to pixel row.
#include "graph/sweep.h"

#include <gtest/gtest.h>

namespace tsbox {
namespace {

TEST(Sweep, ColumnsMapToFrequenciesThatRunAHairLow) {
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
        EXPECT_NEAR(frequencyAtColumn(c.column), c.hz, c.halfDigit) << c.column;
    }
}

TEST(Sweep, LevelsMapToRowsByTruncation) {
    struct Case {
        float level;
        int row;
    };
    for (const Case c : {Case{9, 0}, Case{7, 20}, Case{3, 60}, Case{0.05f, 89}, Case{0, 90},
                         Case{-0.05f, 90}, Case{-3, 120}, Case{-10, 190}, Case{-15, 240}}) {
        EXPECT_EQ(rowForLevel(c.level), c.row) << c.level;
    }
}

} // namespace
} // namespace tsbox
