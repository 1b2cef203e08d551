// The exact decimal expansions behind the number formats: the printf route (the one of standard
// libraries without a floating-point to_chars) against to_chars over many singles, and a few
// expansions known by hand.
#include "console/exact_digits.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tsbox {
namespace {

// The significant digits and the exponent of "d.ddd...e±xx", trailing zeros dropped:
// "1.25000e-01" gives "125e-1".
std::string significant(const std::string& scientific) {
    const std::size_t e = scientific.find('e');
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return digits + "e" + std::to_string(std::stoi(scientific.substr(e + 1)));
}

TEST(ExactDigits, KnownExpansions) {
    struct Case {
        float value;
        std::string expected;
    };
    const Case cases[] = {
        {1.0f, "1e0"},
        {0.5f, "5e-1"},
        {0.1f, "100000001490116119384765625e-1"},
        {12.345f, "1234500026702880859375e1"},
        {99.995f, "9999500274658203125e1"},
        {3.0f * 1024.0f * 1024.0f * 1024.0f, "3221225472e9"},
        // The least subnormal single, 2^-149: 105 significant digits.
        {std::numeric_limits<float>::denorm_min(),
         "140129846432481707092372958328991613128026194187651577175706828388979108268586060148663"
         "818836212158203125e-45"},
        // The greatest single, (2 - 2^-23) x 2^127.
        {std::numeric_limits<float>::max(), "34028234663852885981170418348451692544e38"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(significant(exactScientific(c.value)), c.expected) << c.value;
        EXPECT_EQ(significant(exactScientificPrintf(c.value)), c.expected) << c.value;
    }
}

TEST(ExactDigits, FormOfTheText) {
    const std::string text = exactScientificPrintf(0.375);
    ASSERT_EQ(text.size(), 2u + 150u + 4u);
    EXPECT_EQ(text.substr(0, 6), "3.7500");
    EXPECT_EQ(text.substr(text.size() - 4), "e-01");
}

#if defined(__cpp_lib_to_chars)
// Every exponent of the single range with edge and random mantissas, then random bit patterns:
// the printf route gives the very digits of to_chars.
TEST(ExactDigits, PrintfRouteEqualsToChars) {
    std::vector<float> values;
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<std::uint32_t> mantissa(0, (1u << 23) - 1);
    for (std::uint32_t exponent = 0; exponent <= 254; ++exponent) {
        for (std::uint32_t m : {0u, 1u, (1u << 22), (1u << 23) - 1, mantissa(rng), mantissa(rng)}) {
            values.push_back(std::bit_cast<float>((exponent << 23) | m));
        }
    }
    std::uniform_int_distribution<std::uint32_t> bits(0, 0x7F7FFFFFu);
    for (int i = 0; i < 20000; ++i) values.push_back(std::bit_cast<float>(bits(rng)));
    for (float v : values) {
        char buffer[200];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(v),
                                             std::chars_format::scientific, 150);
        ASSERT_EQ(ec, std::errc{});
        ASSERT_EQ(exactScientificPrintf(v), std::string(buffer, end))
            << "bits " << std::bit_cast<std::uint32_t>(v);
    }
}
#endif

} // namespace
} // namespace tsbox
