#include "ValueText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace
{
// Drops trailing zeros of the fraction, keeping one digit after the point.
void trimFraction (std::string& digits)
{
    const auto point = digits.find ('.');

    if (point == std::string::npos)
        return;

    auto end = digits.find_last_not_of ('0');

    if (end == point)
        ++end;

    digits.erase (end + 1);
}

std::string print (double value, std::chars_format format, int precision)
{
    char buffer[400];
    const auto result = std::to_chars (std::begin (buffer), std::end (buffer), value, format, precision);
    jassert (result.ec == std::errc());
    return { buffer, result.ptr };
}

std::string scientificText (double value)
{
    auto text = print (value, std::chars_format::scientific, 15);
    const auto e = text.find ('e');
    auto mantissa = text.substr (0, e);
    trimFraction (mantissa);

    const auto exponent = std::stoi (text.substr (e + 1));

    if (exponent == 0)
        return mantissa;

    return mantissa + "e" + std::to_string (exponent);
}

// Digits after the point for fixed notation: sixteen significant digits.
int fractionDigitsFor (double magnitude)
{
    if (magnitude >= 100000.0) return 10;
    if (magnitude >= 10000.0)  return 11;
    if (magnitude >= 1000.0)   return 12;
    if (magnitude >= 100.0)    return 13;
    if (magnitude >= 10.0)     return 14;
    if (magnitude >= 1.0)      return 15;
    if (magnitude >= 0.1)      return 16;
    if (magnitude >= 0.01)     return 17;
    if (magnitude >= 0.001)    return 18;
    if (magnitude >= 0.0001)   return 19;
    return 20;
}

// Far beyond the scale that the digits of any text in memory can give a
// number, so a longer exponent changes nothing once clamped to it.
constexpr std::int64_t exponentLimit = 1'000'000'000'000'000;

// The number at the start of a text. JUCE's reader overflows on a long
// exponent, so the text is taken apart here: its significant digits and the
// power of ten they stand at, exponent included. The digits then go to
// std::from_chars, which is locale-free and rounds correctly.
double readNumber (juce::String::CharPointerType p)
{
    p.incrementToEndOfWhitespace();

    const auto negative = *p == '-';

    if (*p == '-' || *p == '+')
        ++p;

    if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII ("inf"), 3) == 0)
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII ("nan"), 3) == 0)
        return std::numeric_limits<double>::quiet_NaN();

    std::string digits;      // without leading zeros
    std::int64_t scale = 0;  // the number is 0.<digits> times ten to this power
    auto anyDigit = false;
    auto afterPoint = false;

    for (;; ++p)
    {
        const auto c = *p;

        if (c == '.' && ! afterPoint)
        {
            afterPoint = true;
            continue;
        }

        if (! juce::CharacterFunctions::isDigit (c))
            break;

        anyDigit = true;

        if (digits.empty() && c == '0')
        {
            if (afterPoint)
                --scale;

            continue;
        }

        digits += static_cast<char> (c);

        if (! afterPoint)
            ++scale;
    }

    if (! anyDigit)
        return 0.0;

    if (*p == 'e' || *p == 'E')
    {
        ++p;
        const auto negativeExponent = *p == '-';

        if (*p == '-' || *p == '+')
            ++p;

        std::int64_t exponent = 0;

        for (; juce::CharacterFunctions::isDigit (*p); ++p)
            exponent = std::min (exponent * 10 + (*p - '0'), exponentLimit);

        scale += negativeExponent ? -exponent : exponent;
    }

    const auto zero = negative ? -0.0 : 0.0;
    const auto infinity = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    // Outside these scales the result is infinite or zero whatever the
    // digits; inside them the exponent is short.
    if (digits.empty() || scale < -400)
        return zero;

    if (scale > 400)
        return infinity;

    digits.erase (digits.find_last_not_of ('0') + 1);
    const auto number = "0." + digits + "e" + std::to_string (scale);
    auto value = 0.0;

    if (std::from_chars (number.data(), number.data() + number.size(), value).ec == std::errc::result_out_of_range)
        return scale > 0 ? infinity : zero;

    return negative ? -value : value;
}
} // namespace

juce::String formatValueText (double value)
{
    if (std::isnan (value))
        return "nan";

    if (std::isinf (value))
        return value < 0 ? "-inf" : "inf";

    const auto magnitude = std::abs (value);

    if (magnitude >= 1000000.0 || magnitude <= 0.00001)
        return scientificText (value);

    if (value == std::floor (value))
        return print (value, std::chars_format::fixed, 1);

    auto text = print (value, std::chars_format::fixed, fractionDigitsFor (magnitude));
    trimFraction (text);
    return text;
}

float readValueText (const juce::String& text)
{
    const auto value = readNumber (text.getCharPointer());

    // Beyond float's range the narrowing would be undefined; such values are
    // infinite as far as any parameter is concerned.
    if (std::isfinite (value) && std::abs (value) > (double) std::numeric_limits<float>::max())
        return value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();

    return static_cast<float> (value);
}
