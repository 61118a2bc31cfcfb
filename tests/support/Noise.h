#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Uniform noise in -amplitude .. amplitude on every channel of the buffer.
inline void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random, float amplitude)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            samples[i] = amplitude * (2.0f * random.nextFloat() - 1.0f);
    }
}

// A new buffer of seeded noise.
inline juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, juce::int64 seed, float amplitude)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    fillNoise (buffer, random, amplitude);
    return buffer;
}
