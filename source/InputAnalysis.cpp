/*
 * Measures one block without changing it: each channel's RMS and peak magnitude, each averaged
 * over the channels. Squares are summed in double precision, two channels per pass through
 * channelPairRms with an odd last channel through channelRms; both do the same per-channel sum in
 * sample order, so pairing changes speed, not the result. Peaks come from the framework's min/max
 * scan.
 */
#include "InputAnalysis.h"

namespace
{
float rmsFromSumOfSquares (double sumOfSquares, int numSamples) noexcept
{
    return static_cast<float> (std::sqrt (sumOfSquares / numSamples));
}

double square (float sample) noexcept
{
    // Squared in single precision, then widened for the sum.
    const float squared = sample * sample;
    return static_cast<double> (squared);
}

// Each channel's squares are summed in sample order. Two channels are summed
// in one pass so that their two dependency chains overlap.
void channelPairRms (const float* a, const float* b, int numSamples, float& rmsA, float& rmsB) noexcept
{
    double sumA = 0.0;
    double sumB = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        sumA += square (a[i]);
        sumB += square (b[i]);
    }

    rmsA = rmsFromSumOfSquares (sumA, numSamples);
    rmsB = rmsFromSumOfSquares (sumB, numSamples);
}

float channelRms (const float* samples, int numSamples) noexcept
{
    double sum = 0.0;

    for (int i = 0; i < numSamples; ++i)
        sum += square (samples[i]);

    return rmsFromSumOfSquares (sum, numSamples);
}

float channelPeak (const float* samples, int numSamples) noexcept
{
    const auto range = juce::FloatVectorOperations::findMinAndMax (samples, numSamples);
    // The larger magnitude of the two ends: a minimum of -0.8 and a maximum of 0.5 give 0.8.
    return std::max (std::abs (range.getStart()), std::abs (range.getEnd()));
}
} // namespace

InputMeasurement measureInput (const juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    float rmsSum = 0.0f;
    float peakSum = 0.0f;

    // An empty block, or one flagged as cleared, is taken as silence and measures {0, 0} without
    // reading samples.
    if (numSamples > 0 && ! buffer.hasBeenCleared())
    {
        int channel = 0;

        // With three channels, 0 and 1 go here as a pair and channel 2 goes alone below.
        for (; channel + 1 < numChannels; channel += 2)
        {
            float rmsA = 0.0f, rmsB = 0.0f;
            channelPairRms (buffer.getReadPointer (channel), buffer.getReadPointer (channel + 1), numSamples, rmsA, rmsB);
            rmsSum += rmsA;
            rmsSum += rmsB;
        }

        if (channel < numChannels)
            rmsSum += channelRms (buffer.getReadPointer (channel), numSamples);

        for (channel = 0; channel < numChannels; ++channel)
            peakSum += channelPeak (buffer.getReadPointer (channel), numSamples);
    }

    // At least 1, so a buffer with no channels gives zeros instead of dividing by zero.
    const auto divisor = static_cast<float> (std::max (1, numChannels));
    return { rmsSum / divisor, peakSum / divisor };
}
