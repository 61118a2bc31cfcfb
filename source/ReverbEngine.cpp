#include "ReverbEngine.h"

#include "Clamp.h"

namespace
{
// The reverb sizes its delay lines as sampleRate x tuning / 44100 in int
// arithmetic. Below 196 Hz its shortest line would hold no sample at all and
// it would read outside it; far above any real rate the product overflows.
constexpr double lowestReverbRate = 196.0;
constexpr double highestReverbRate = 1.0e6;
} // namespace

void ReverbEngine::prepare (double sampleRate)
{
    reverb.setSampleRate (sampleRate >= lowestReverbRate ? std::min (sampleRate, highestReverbRate)
                                                         : lowestReverbRate);

    reverbParams.roomSize = 0.5f;
    reverbParams.damping = 0.5f;
    reverbParams.wetLevel = 0.3f;
    reverbParams.dryLevel = 0.7f;
    reverbParams.width = 1.0f;
    reverbParams.freezeMode = 0.0f;
    push();
}

void ReverbEngine::reset()
{
    reverb.reset();
}

void ReverbEngine::setMix (float wetAmount) noexcept
{
    reverbParams.wetLevel = clampValue (wetAmount, 0.0f, 1.0f);
    reverbParams.dryLevel = 1.0f - reverbParams.wetLevel;
    push();
}

void ReverbEngine::setDecay (float decaySeconds) noexcept
{
    reverbParams.roomSize = clampValue (clampValue (decaySeconds, 0.2f, 6.0f) / 6.0f, 0.05f, 1.0f);
    push();
}

void ReverbEngine::setWidth (float width) noexcept
{
    reverbParams.width = clampValue (width, 0.0f, 1.0f);
    push();
}

void ReverbEngine::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    if (numChannels == 1)
        reverb.processMono (buffer.getWritePointer (0), numSamples);
    else if (numChannels >= 2)
        reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
}
