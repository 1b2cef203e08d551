/*
 * Compares the free and field formats with tables of exact expected text, in which every blank
 * counts. Apart from the 16-bit integers, the cases go through expectFree or expectField, which
 * carry on after a mismatch and name the value that caused it. The tables lean on the borders:
 * where the form changes, where rounding adds a digit, and where the sign takes up a position.
 */
#include "console/number_format.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace tsbox {
namespace {

struct FreeCase {
    float value;
    std::string expected;
};

struct FieldCase {
    std::string format;
    float value;
    std::string expected;
};

void expectFree(const std::vector<FreeCase>& cases) {
    for (const FreeCase& c : cases) {
        EXPECT_EQ(formatFree(c.value), c.expected) << "value " << c.value;
    }
}

void expectField(const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        EXPECT_EQ(formatField(c.format, c.value), c.expected)
            << "format \"" << c.format << "\" value " << c.value;
    }
}

// One third rounds to 3333333 with e = -7, so n + e = 0 and the point comes straight before the
// digits. For 0.0001234, n = 4 and e = -7 give n + e = -3, hence three zeros after the point.
TEST(FormatFree, DocumentedExamples) {
    expectFree({
        {0.0f, " 0 "},
        {4.0f, " 4 "},
        {3.5f, " 3.5 "},
        {-0.5f, "-.5 "},
        {0.5f, " .5 "},
        {1.0f / 3.0f, " .3333333 "},
        {0.0001234f, " .0001234 "},
        {1234567.0f, " 1234567 "},
        {12345678.0f, " 1.234568E+07 "},
        {10000000.0f, " 1E+07 "},
        {1.5e-8f, " 1.5E-08 "},
    });
}

// Here n is the number of digits left after rounding to seven and dropping trailing zeros, and e
// the power of ten of the last one. Fixed form needs both |e| <= 7 and n + e <= 7, so the second
// digit of 1.2e-7 is enough to force the exponent form.
TEST(FormatFree, ChoiceBetweenFixedAndExponentForm) {
    expectFree({
        {1000000.0f, " 1000000 "},        // n + e = 7
        {15000000.0f, " 1.5E+07 "},       // n + e = 8
        {12345670.0f, " 1.234567E+07 "},  // seven digits, e = 1
        {1e-7f, " .0000001 "},            // e = -7
        {1.2e-7f, " 1.2E-07 "},           // e = -8
        {123.456f, " 123.456 "},          // stored as 123.456001...
        {-12345678.0f, "-1.234568E+07 "}, // exponent form keeps the sign position
        {-0.0f, " 0 "},                   // a zero is never negative
    });
}

// 99999997952 keeps 9999999 and drops a 7; the carry through all nines leaves a single 1 one place
// higher, hence 1E+11.
TEST(FormatFree, RoundsHalvesAwayFromZeroOnExactValue) {
    expectFree({
        {1234568.5f, " 1234569 "}, // exact half: away from zero, not to even
        {-1234568.5f, "-1234569 "},
        {99999997952.0f, " 1E+11 "}, // carry into a new digit
        {0.99999994f, " .9999999 "}, // largest single below 1
        {1e-45f, " 1.401298E-45 "},  // smallest subnormal, exact expansion has 105 digits
        {std::numeric_limits<float>::max(), " 3.402823E+38 "},
    });
}

// NaN is tested before the sign, so a negative NaN looks the same as a positive one.
TEST(FormatFree, NonFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    expectFree({
        {inf, "%Inf "},
        {-inf, "%-Inf "},
        {std::numeric_limits<float>::quiet_NaN(), "%NaN "},
        {-std::numeric_limits<float>::quiet_NaN(), "%NaN "},
    });
}

// -32768 has no positive counterpart in 16 bits; it works because the value is widened to int
// before it is negated.
TEST(FormatFree, Int16) {
    EXPECT_EQ(formatFree(std::int16_t{20}), " 20 ");
    EXPECT_EQ(formatFree(std::int16_t{-7}), "-7 ");
    EXPECT_EQ(formatFree(std::int16_t{0}), " 0 ");
    EXPECT_EQ(formatFree(std::int16_t{32767}), " 32767 ");
    EXPECT_EQ(formatFree(std::int16_t{-32768}), "-32768 ");
}

// A minus sign uses up one position before the point: "#.###" has room for the 0 of 0.000 but not
// for that of -.500. The sign comes from the value before rounding, so -0.004 gives -0.00. 123456
// needs 6 positions where "##.##" has 2, and an excess of 4 is the largest that still shows all
// the digits.
TEST(FormatField, DocumentedExamples) {
    expectField({
        {"##.##", 0.5f, " 0.50"},
        {"##.##", 12.345f, "12.35"},
        {"##.##", 0.125f, " 0.13"},
        {"##.##", -0.5f, "-0.50"},
        {"##.##", -0.004f, "-0.00"},
        {"##.##", 123.45f, "%123.45"},
        {"##.##", 99.995f, "%100.00"},
        {"##.##", -12.5f, "%-12.50"},
        {"##.##", 123456.0f, "%123456.00"},
        {"#.###", 0.0f, "0.000"},
        {"#.###", 1.2345f, "1.235"},
        {"#.###", -0.5f, "-.500"},
        {"#.###", 12.345f, "%12.345"},
        {"##.#", 5.0f, " 5.0"},
        {"##.#", -0.04f, "-0.0"},
        {"###", 2.5f, "  3"},
        {"###", 0.4f, "  0"},
        {"###", -0.4f, " -0"},
        {"###", -12.5f, "-13"},
        {"###", 1234.5f, "%1235"},
        {"###", 123456.0f, "%123456"},
        {"###.#", 92.0f, " 92.0"},
        {"#####.##", 1728.0f, " 1728.00"},
        {"###.##", -1.25f, " -1.25"},
    });
}

// The width is judged after rounding: 999.96 becomes 1000.0, whose four integer digits overflow
// "###.#".
TEST(FormatField, RoundingOnExactValue) {
    expectField({
        {"##.##", 0.375f, " 0.38"}, // exact half
        {"##.##", 0.145f, " 0.14"}, // stored slightly below
        {"##.##", 0.115f, " 0.12"}, // stored slightly above
        {"###", 3.5f, "  4"},
        {"###", -2.5f, " -3"},
        {"###.#", 999.96f, "%1000.0"}, // rounding adds an integer digit
        {"###", 99999.5f, "%100000"},
        {"##.##", 1e-30f, " 0.00"},
        {"###", -1e-30f, " -0"}, // negative, however small
    });
}

// Negative zero does not compare below zero, so it gets no sign, unlike a tiny negative value.
TEST(FormatField, NegativeZeroIsZero) {
    expectField({
        {"###", -0.0f, "  0"},
        {"##.##", -0.0f, " 0.00"},
        {"#.###", -0.0f, "0.000"},
    });
}

// The field sets the digit count: B - 1 before the point and D after it. "##.##" shows 1234567 as
// 1.23 with exponent 7 - 1 = 6, while "###" shows 1.25e9 as 13 with exponent 10 - 2 = 8. "#.###"
// has no leading digit, so a 0 or the minus sign fills that place.
TEST(FormatField, ExponentFormWhenFarTooWide) {
    const float max = std::numeric_limits<float>::max();
    expectField({
        {"##.##", 1234567.0f, "% 1.23E+06"}, // exceeds by 5
        {"##.##", -123456.0f, "%-1.23E+05"}, // the sign makes it exceed by 5
        {"##.##", 1e7f, "% 1.00E+07"},
        {"##.##", -1e7f, "%-1.00E+07"},
        {"##.##", 9.995e7f, "% 1.00E+08"}, // rounding carries into a new digit
        {"###", 1e7f, "% 10E+06"},
        {"###", 1e9f, "% 10E+08"},
        {"###", 1.25e9f, "% 13E+08"},
        {"#.###", 1e6f, "%0.100E+07"},
        {"#.###", -1e6f, "%-.100E+07"},
        {"#.###", 9.9996e6f, "%0.100E+08"},
        {"#####.##", 1234567890.0f, "% 1234.57E+06"},
        {"##.##", max, "% 3.40E+38"},
        {"#.###", -max, "%-.340E+39"},
    });
}

// These texts ignore the field's width and, unlike the free format, have no trailing blank.
TEST(FormatField, NonFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    expectField({
        {"##.##", inf, "%Inf"},
        {"###", -inf, "%-Inf"},
        {"#.###", std::numeric_limits<float>::quiet_NaN(), "%NaN"},
    });
}

} // namespace
} // namespace tsbox
