#pragma once

#include "FloatTolerance.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The framework's linear smoother, with two differences that the duck needs:
// a target within tolerance of the current one leaves a running ramp alone,
// and setting up clears both the current value and the target to zero.
class DuckSmoother : public juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>
{
public:
    void setUp (int rampLengthInSteps) noexcept
    {
        reset (rampLengthInSteps);
        setCurrentAndTargetValue (0.0f);
    }

    void setTarget (float newTarget) noexcept
    {
        if (! equalWithinTolerance (newTarget, getTargetValue()))
            setTargetValue (newTarget);
    }
};
