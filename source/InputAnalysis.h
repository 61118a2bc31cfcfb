#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The block's input, measured before anything changes it: the mean over the
// channels of each channel's RMS and of each channel's peak magnitude.
struct InputMeasurement
{
    float level = 0.0f;
    float peak = 0.0f;
};

InputMeasurement measureInput (const juce::AudioBuffer<float>& buffer) noexcept;
