/*
 * Builds the demo's input buffer and measures a buffer's level: make writes the same decaying tone
 * into every channel, and rms averages the channels' RMS over a range.
 */
#include "TestSignal.h"

namespace TestSignal
{
juce::AudioBuffer<float> make (int numChannels, double sampleRate, double burstSeconds, double totalSeconds)
{
    const auto totalSamples = static_cast<int> (totalSeconds * sampleRate);
    // The burst never runs past the buffer: a 2 s burst in a 1 s buffer at 48000 Hz fills exactly
    // 48000 samples.
    const auto burstSamples = std::min (totalSamples, static_cast<int> (burstSeconds * sampleRate));

    juce::AudioBuffer<float> buffer (numChannels, totalSamples);
    buffer.clear();

    for (int i = 0; i < burstSamples; ++i)
    {
        const auto t = static_cast<double> (i) / sampleRate;
        // Falls to e^-3, about 5 %, at the burst's end whenever the total does not cut the burst
        // short.
        const auto envelope = std::exp (-3.0 * t / burstSeconds);
        const auto sample = static_cast<float> (0.5 * envelope * std::sin (juce::MathConstants<double>::twoPi * 440.0 * t));

        for (int channel = 0; channel < numChannels; ++channel)
            buffer.setSample (channel, i, sample);
    }

    return buffer;
}

float rms (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    // Zero channels or samples give 0 rather than a division by zero.
    if (buffer.getNumChannels() == 0 || numSamples <= 0)
        return 0.0f;

    float sum = 0.0f;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        sum += buffer.getRMSLevel (channel, startSample, numSamples);

    return sum / static_cast<float> (buffer.getNumChannels());
}
} // namespace TestSignal
