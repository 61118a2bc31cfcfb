#include "ParameterGrid.h"

#include <cmath>

float bringOntoGrid (const juce::RangedAudioParameter& parameter, float target)
{
    jassert (! std::isnan (target));

    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return target >= 0.5f ? 1.0f : 0.0f;

    const auto& range = parameter.getNormalisableRange();

    // The nearest whole index; in the default rounding mode a value exactly
    // halfway goes to the even one.
    if (dynamic_cast<const juce::AudioParameterChoice*> (&parameter) != nullptr)
        return std::nearbyint (juce::jlimit (range.start, range.end, target));

    return range.snapToLegalValue (target);
}
