#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The demo's built-in input: a short burst of a decaying 440 Hz tone followed
// by silence, so the output shows the reverb while the input plays and its
// tail once the input has stopped.
namespace TestSignal
{
juce::AudioBuffer<float> make (int numChannels, double sampleRate, double burstSeconds, double totalSeconds);

float rms (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples);
} // namespace TestSignal
