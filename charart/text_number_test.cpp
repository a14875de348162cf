/*
 * Tables of texts and the 32-bit results textToInt32 must give for them: blanks, trailing text,
 * half-to-even rounding, signs, E and D exponents, and the edges of the range.
 */
#include "charart/text_number.h"

#include <gtest/gtest.h>

namespace charart {
namespace {

TEST(TextToInt32, ReadsTheLeadingNumberAndRoundsHalvesToEven)
{
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"318", 318}, {" 318", 318}, {"\t 318", 318}, {"318abc", 318}, {"abc", 0},     {"", 0},
        {"总", 0},    {"12.5", 12},  {"13.5", 14},    {"-2.5", -2},    {"0.5", 0},     {"1.5", 2},
        {"+7", 7},    {"-7", -7},    {".5", 0},       {".51", 1},      {"1e3", 1000},  {"2D2", 200},
        {"2e", 2},    {"2e+", 2},    {"-", 0},        {"1 2", 1},      {"12.7.3", 13},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textToInt32(c.text), c.expected) << '"' << c.text << '"';
}

TEST(TextToInt32, OutsideTheRangeIsReported)
{
    // Each overflows 32 bits, whether through plain digits or through an exponent that saturates
    // to HUGE_VAL.
    for (const char* text : {"2147483648", "-2147483649", "1e300", "1e999", "99999999999999999999"})
        EXPECT_FALSE(textToInt32(text).has_value()) << text;
    EXPECT_EQ(textToInt32("2147483647"), INT32_MAX);
    EXPECT_EQ(textToInt32("-2147483648"), INT32_MIN);
    // A negative exponent past the double range underflows to 0 rather than failing.
    EXPECT_EQ(textToInt32("1e-999"), 0);
}

} // namespace
} // namespace charart
