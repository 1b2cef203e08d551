/*
 * Runs tables of input text through parseSingle and parseInt16 and compares what comes back. Two
 * helpers check status and value for text that must be accepted, and two check the status alone
 * for text that must be refused or overflow. They use EXPECT rather than ASSERT, so a bad row is
 * reported with its text and the remaining rows still run.
 */
#include "console/number_parse.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace tsbox {
namespace {

struct SingleCase {
    std::string text;
    float expected;
};

struct Int16Case {
    std::string text;
    std::int16_t expected;
};

// Bit for bit: a nearby single or a zero of the wrong sign is a fault.
void expectSingles(const std::vector<SingleCase>& cases) {
    for (const SingleCase& c : cases) {
        SingleParse result = parseSingle(c.text);
        EXPECT_EQ(result.status, ParseStatus::kOk) << "text \"" << c.text << "\"";
        // Comparing with == would let -0 pass as 0; the bit patterns 0x80000000 and 0x00000000
        // differ.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(result.value),
                  std::bit_cast<std::uint32_t>(c.expected))
            << "text \"" << c.text << "\" read " << result.value << ", expected " << c.expected;
    }
}

void expectSingleStatus(const std::vector<std::string>& texts, ParseStatus expected) {
    for (const std::string& text : texts) {
        EXPECT_EQ(parseSingle(text).status, expected) << "text \"" << text << "\"";
    }
}

void expectInts(const std::vector<Int16Case>& cases) {
    for (const Int16Case& c : cases) {
        Int16Parse result = parseInt16(c.text);
        // The status needs its own check: a refused text also comes back with value 0 and would
        // pass a row that expects 0.
        EXPECT_EQ(result.status, ParseStatus::kOk) << "text \"" << c.text << "\"";
        EXPECT_EQ(result.value, c.expected) << "text \"" << c.text << "\"";
    }
}

void expectIntStatus(const std::vector<std::string>& texts, ParseStatus expected) {
    for (const std::string& text : texts) {
        EXPECT_EQ(parseInt16(text).status, expected) << "text \"" << text << "\"";
    }
}

// Blanks vanish even between digits, so "1 2" is 12, and an exponent letter without digits after
// it counts as exponent 0, so "1E" is 1.
TEST(ParseSingle, Notation) {
    expectSingles({
        {"3.5", 3.5f},
        {"1 000", 1000.0f},
        {"1 2", 12.0f},
        {" \t-  1 . 2 5 E 1 \t", -12.5f},
        {"1.5E2", 150.0f},
        {"1.5e2", 150.0f},
        {"1.5D2", 150.0f},
        {"1.5d+2", 150.0f},
        {"1500e-1", 150.0f},
        {"+.5", 0.5f},
        {"-.5", -0.5f},
        {"5.", 5.0f},
        {"007.50", 7.5f},
        {"1E", 1.0f},
        {"1e-", 1.0f},
    });
}

// A zero loses its sign and its exponent: "-." gives plus zero, and "0.000E999999999999" must not
// be taken for an overflow.
TEST(ParseSingle, MissingDigitsReadAsZero) {
    expectSingles({
        {"", 0.0f},
        {"   ", 0.0f},
        {"\t", 0.0f},
        {"-", 0.0f},
        {"+", 0.0f},
        {".", 0.0f},
        {"-.", 0.0f},
        {"E5", 0.0f},
        {"-0", 0.0f},
        {"0E99999", 0.0f},
        {"0.000E999999999999", 0.0f},
    });
}

// From 2^24 = 16777216 on, singles are 2 apart, so 16777217 lies midway between two of them. A
// digit far behind the point must still tip such a tie upward.
TEST(ParseSingle, CorrectlyRounded) {
    const float max = std::numeric_limits<float>::max();
    expectSingles({
        {"0.1", 0.1f},
        {"12.345", 12.345f},
        {"16777217", 16777216.0f},           // tie, to even
        {"16777217.000000001", 16777218.0f}, // just above the tie
        // Rounds to a tie in double, but lies above it: going through a double gives 1.
        {"1.000000059604644775390625000000001", 1.00000011920928955078125f},
        {"3.4028235E38", max},
        {"340282356779733661637539395458142568447", max}, // just below the overflow tie
        {"-3.4028235E38", -max},
    });
}

// The smallest subnormal is about 1.4E-45 and half of it about 7.006E-46, so 7.1E-46 rounds up and
// 7E-46 drops to zero. "-1E-50" has point -49, which passes the early cut-off at -50; strtof then
// yields a negative zero that must come back as plain zero.
TEST(ParseSingle, TinyValuesUnderflowWithoutFailing) {
    const float denormMin = std::numeric_limits<float>::denorm_min();
    expectSingles({
        {"1E-40", 1e-40f},
        {"-1E-40", -1e-40f},
        {"1.4E-45", denormMin},
        {"7.1E-46", denormMin},
        {"7E-46", 0.0f}, // below half the smallest subnormal
        {"1E-50", 0.0f},
        {"-1E-50", 0.0f},
        {"1E-99999999999", 0.0f},
        {"1.17549435E-38", std::numeric_limits<float>::min()},
    });
}

// Both ways to overflow are covered: "1E39" has point 40 and becomes infinite in strtof, while
// "1E999999999999" is turned away earlier because its point exceeds 40.
TEST(ParseSingle, Overflow) {
    expectSingleStatus(
        {
            "1E39",
            "-1E39",
            "3.5E38",
            "340282356779733661637539395458142568448", // the tie rounds up to 2^128
            "1E999999999999",
            "-123456789012345678901234567890123456789012345678901234567890",
        },
        ParseStatus::kOverflow);
}

// In each text the scan stops before the last character, and the leftover makes it no number.
// "0x10" stops at the x, although strtof by itself would read it as hexadecimal.
TEST(ParseSingle, NotANumber) {
    expectSingleStatus({"12abc", "1,2", "1..2", "1.2.3", "1E5E5", "--1", "+-1", "1E--5", "1E5.5",
                        "1-", "abc", "0x10", "1E5 x", "1 E 2 ."},
                       ParseStatus::kNotANumber);
}

TEST(ParseInt16, RoundsHalvesToEvenOnTheDecimalText) {
    expectInts({
        {"20", 20},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"-3.5", -4},
        {"0.5", 0},
        {"1.5", 2},
        {"0.51", 1},
        {"2.5000000000000000001", 3},
        {"2.4999999999999999999", 2},
        {"-0.4", 0},
        {"25E-1", 2},
        {"1.2345E3", 1234},
        {"1.2355E3", 1236},
        {"1 0", 10},
        {"", 0},
        {"-", 0},
        {"1E-9999", 0},
        {"1E-99999999999", 0},
        {"0.0000005", 0},
    });
}

// The range applies after rounding, so the two ends differ: -32768.5 ties to the even -32768 and
// fits, but 32767.5 ties to 32768 and does not.
TEST(ParseInt16, Range) {
    expectInts({
        {"32767", 32767},
        {"32767.4", 32767},
        {"3.2767E4", 32767},
        {"-32768", -32768},
        {"-32768.4", -32768},
        {"-32768.5", -32768}, // tie, to even
    });
    // "99999" has point 5 and is caught by the final range check; "1E5" has point 6 and is refused
    // before any digit is added up.
    expectIntStatus({"40000", "32768", "32767.5", "-32768.6", "-32769", "99999", "1E5",
                     "1E999999999999", "123456789012345678901234567890"},
                    ParseStatus::kOverflow);
}

TEST(ParseInt16, NotANumber) {
    expectIntStatus({"2,5", "20abc", "1..2", "--1"}, ParseStatus::kNotANumber);
}

} // namespace
} // namespace tsbox
