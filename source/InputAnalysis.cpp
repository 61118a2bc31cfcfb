#include "InputAnalysis.h"

namespace
{
float channelRms (const float* samples, int numSamples) noexcept
{
    // Single-precision squares, summed in sample order in double precision.
    double sumOfSquares = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        const float square = samples[i] * samples[i];
        sumOfSquares += static_cast<double> (square);
    }

    return static_cast<float> (std::sqrt (sumOfSquares / numSamples));
}

float channelPeak (const float* samples, int numSamples) noexcept
{
    const auto range = juce::FloatVectorOperations::findMinAndMax (samples, numSamples);
    return std::max (std::abs (range.getStart()), std::abs (range.getEnd()));
}
} // namespace

InputMeasurement measureInput (const juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    float rmsSum = 0.0f;
    float peakSum = 0.0f;

    if (numSamples > 0 && ! buffer.hasBeenCleared())
    {
        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto* samples = buffer.getReadPointer (channel);
            rmsSum += channelRms (samples, numSamples);
            peakSum += channelPeak (samples, numSamples);
        }
    }

    const auto divisor = static_cast<float> (std::max (1, numChannels));
    return { rmsSum / divisor, peakSum / divisor };
}
