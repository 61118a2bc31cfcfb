/*
 * Checks formatValueText and readValueText in both directions: the exact text written for doubles
 * across many magnitudes, independence from the C numeric locale, and the lenient reading of
 * hand-written or host-written number texts, including signs, exponents, infinities, NaN and digit
 * strings far beyond any integer range.
 */
#include "ValueText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

TEST (ValueText, WritesTheNumberTextOfEachMagnitude)
{
    // Whole numbers keep a ".0", and 1.0e6 takes exponent form while 999999.5 stays plain; 1e-5 is
    // written as "1.0e-5", yet 0.00002f prints its full digits.
    const struct { double value; const char* text; } cases[] = {
        { 0.0, "0.0" },
        { 0.000001, "1.0e-6" },
        { 0.00001, "1.0e-5" },
        { 1234567.0, "1.234567e6" },
        { 1000000.0, "1.0e6" },
        { -2.5e-7, "-2.5e-7" },
        { 1.0, "1.0" },
        { 6.0, "6.0" },
        { -3.0, "-3.0" },
        { 0.5, "0.5" },
        { (double) 0.29999998f, "0.2999999821186066" },
        { (double) 2.35f, "2.349999904632568" },
        { (double) 0.1f, "0.1000000014901161" },
        { (double) 0.31f, "0.3100000023841858" },
        { (double) 0.05f, "0.05000000074505806" },
        { (double) 0.00002f, "0.0000199999994947575" },
        { 123456.25, "123456.25" },
        { 999999.5, "999999.5" },
        { -0.75, "-0.75" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (formatValueText (c.value), juce::String (c.text)) << c.value;
}

TEST (ValueText, IgnoresTheUserLocale)
{
    const auto* previous = std::setlocale (LC_NUMERIC, nullptr);
    // setlocale's returned string may be overwritten by the next call, so its name is copied
    // before switching.
    const std::string saved = previous != nullptr ? previous : "C";

    // Any installed locale with a decimal comma will do; without one the
    // test still checks the C locale.
    for (const auto* name : { "de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8" })
        if (std::setlocale (LC_NUMERIC, name) != nullptr)
            break;

    // In a locale with a decimal comma, locale-aware formatting would give "2,5"; these checks
    // require a point either way.
    EXPECT_EQ (formatValueText (2.5), "2.5");
    EXPECT_FLOAT_EQ (readValueText ("2.5"), 2.5f);
    // EXPECT failures do not end the test early, so the locale is always restored here.
    std::setlocale (LC_NUMERIC, saved.c_str());
}

// Reads the longest leading decimal number and ignores the rest: "7abc" gives 7, "1.2.3" gives
// 1.2, "0x10" gives 0, and an exponent without digits is dropped, so "1e-x" gives 1. Text with no
// number in front, such as "+-1" or "e5", gives 0.
TEST (ValueText, ReadsTextsAsHostsAndPeopleWriteThem)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();
    // Builds long digit runs; "0." followed by 399 zeros and "1e400" is 1e-400 × 1e400 = 1, so the
    // mantissa's own scale must offset the exponent rather than overflow first.
    const auto zeros = [] (int count) { return std::string (static_cast<size_t> (count), '0'); };

    const struct { std::string text; float value; } cases[] = {
        { "0.3", 0.3f },
        { "  0.5", 0.5f },
        { "\t\n 7", 7.0f },
        { "+2", 2.0f },
        { "-1.25", -1.25f },
        { "+-1", 0.0f },
        { "- 1", 0.0f },
        { ".5", 0.5f },
        { "3.", 3.0f },
        { "5.", 5.0f },
        { "1.2.3", 1.2f },
        { "1e2", 100.0f },
        { "2.5E-1", 0.25f },
        { "1.e1", 10.0f },
        { "1e", 1.0f },
        { "1e+", 1.0f },
        { "1e-x", 1.0f },
        { "0.305", 0.305f },
        { "0.30000000000000000000000000001", 0.3f },
        { "7abc", 7.0f },
        { "0x10", 0.0f },
        { "abc", 0.0f },
        { "", 0.0f },
        { ".", 0.0f },
        { "-", 0.0f },
        { "e5", 0.0f },
        { "-.e1", 0.0f },
        { "inf", inf },
        { "INF", inf },
        { "+Infinity", inf },
        { "-INF", -inf },
        { "in", 0.0f },
        { "1e999", inf },
        { "-1e999", -inf },
        { "1e300", inf },
        { "1e-999", 0.0f },
        { "1e-45", std::numeric_limits<float>::denorm_min() },
        // exponents longer than any integer holds
        { "1e4294967296", inf },
        { "1e-4294967297", 0.0f },
        { "-1e4294967296", -inf },
        { "1e99999999999999999999999999", inf },
        { "0e99999999999999999999999999", 0.0f },
        { "1e0000000000000000000000002", 100.0f },
        // a mantissa whose own scale makes up for a long exponent
        { "0." + zeros (399) + "1e400", 1.0f },
        { "0." + zeros (399) + "25e401", 25.0f },
        { "1" + zeros (400) + "e-400", 1.0f },
        { "-3" + zeros (5000) + "e-5000", -3.0f },
        { "0." + zeros (28) + "1", 1.0e-29f },
        { "0." + zeros (5000) + "1e4294967296", inf },
        { "1" + zeros (5000) + "e-4294967296", 0.0f },
    };

    // Exact equality: each expected value is the float the text rounds to, or an infinity or zero
    // for out-of-range texts.
    for (const auto& c : cases)
        EXPECT_EQ (readValueText (c.text), c.value) << c.text.substr (0, 40);

    // The sign of a negative zero is kept.
    EXPECT_TRUE (std::signbit (readValueText ("-0")));
    EXPECT_FALSE (std::signbit (readValueText ("0")));

    // NaN spellings yield NaN in any case, with a sign, leading space or a parenthesised payload.
    for (const auto* text : { "nan", "NaN", "-NAN", " nan(1)" })
        EXPECT_TRUE (std::isnan (readValueText (text))) << text;
}
