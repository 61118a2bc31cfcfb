#include "ValueText.h"

#include <charconv>
#include <cmath>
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
    // JUCE's reader is locale-independent and knows "inf" and "nan".
    const auto value = text.getDoubleValue();

    // Beyond float's range the narrowing would be undefined; such values are
    // infinite as far as any parameter is concerned.
    if (std::isfinite (value) && std::abs (value) > (double) std::numeric_limits<float>::max())
        return value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();

    return static_cast<float> (value);
}
