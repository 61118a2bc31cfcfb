#include "ParameterGrid.h"

#include <cmath>

namespace
{
// Nearest whole number, a value exactly halfway going to the even one.
float roundHalfToEven (float value)
{
    const auto lower = std::floor (value);
    const auto fraction = value - lower;

    if (fraction > 0.5f)
        return lower + 1.0f;

    if (fraction < 0.5f)
        return lower;

    return std::fmod (lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}
} // namespace

float bringOntoGrid (const juce::RangedAudioParameter& parameter, float target)
{
    jassert (! std::isnan (target));

    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return target >= 0.5f ? 1.0f : 0.0f;

    const auto& range = parameter.getNormalisableRange();

    if (dynamic_cast<const juce::AudioParameterChoice*> (&parameter) != nullptr)
        return roundHalfToEven (juce::jlimit (range.start, range.end, target));

    auto value = target;

    if (range.interval > 0.0f)
        value = range.start + range.interval * std::floor ((target - range.start) / range.interval + 0.5f);

    return value <= range.start ? range.start : (value >= range.end ? range.end : value);
}
