#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Maps the plug-in's wet amount, decay and width onto the framework's reverb
// and runs it in place over one or two channels.
class ReverbEngine
{
public:
    void prepare (double sampleRate);
    void reset();

    void setMix (float wetAmount) noexcept;
    void setDecay (float decaySeconds) noexcept;
    void setWidth (float width) noexcept;

    void process (juce::AudioBuffer<float>& buffer) noexcept;

    const juce::Reverb::Parameters& getParameters() const noexcept { return reverbParams; }

private:
    void push() noexcept { reverb.setParameters (reverbParams); }

    juce::Reverb reverb;
    juce::Reverb::Parameters reverbParams;
};
