#pragma once

#include "PluginProcessor.h"

// Read-only access to the processor's private audio-path state for tests.
struct ProcessorProbe
{
    static const juce::Reverb::Parameters& reverbParameters (const TovalenHalvaneAudioProcessor& p)
    {
        return p.reverbEngine.getParameters();
    }

    static float inputPeak (const TovalenHalvaneAudioProcessor& p) { return p.inputPeak; }

    static const DuckSmoother& duckSmoother (const TovalenHalvaneAudioProcessor& p) { return p.duckSmoother; }
};
