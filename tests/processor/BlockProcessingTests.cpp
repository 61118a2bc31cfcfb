/*
 * Drives the plug-in's processor class directly, without a host, and checks what it derives from
 * each block. This covers the input level and duck amount it publishes as atomics, the input peak,
 * the reverb engine's parameters read through ProcessorProbe, and the duck smoother's ramp.
 * Parameters are set through the parameter tree in raw units, converted to the 0 to 1 range first.
 * Most tests call prepareToPlay before processing; some process without it, or after
 * releaseResources, on purpose. The last test exercises DuckSmoother on its own.
 */
#include "Noise.h"
#include "ProcessorProbe.h"

#include <gtest/gtest.h>

namespace
{
// Every channel holds the same value, so the RMS and peak of the buffer both equal that value.
juce::AudioBuffer<float> constant (int numChannels, int numSamples, float value)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, numSamples);

    return buffer;
}

class BlockProcessing : public testing::Test
{
protected:
    void setRaw (const char* id, float raw)
    {
        auto* parameter = processor.parameters.getParameter (id);
        // convertTo0to1 maps the raw value into the parameter's normalised range, so tests can
        // write values in the parameter's own units.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (raw));
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    const juce::Reverb::Parameters& engine() const { return ProcessorProbe::reverbParameters (processor); }

    // Relaxed loads suffice because the tests read these values on the same thread that processed
    // the block.
    float published (const std::atomic<float>& value) const { return value.load (std::memory_order_relaxed); }

    TovalenHalvaneAudioProcessor processor;
};
} // namespace

TEST_F (BlockProcessing, LongModeOnAQuietStereoBlock)
{
    processor.prepareToPlay (48000.0, 512);
    setRaw ("AUTO", 1.0f);

    auto buffer = constant (2, 512, 0.05f);
    process (buffer);

    // 0.05 in every sample makes both RMS and peak exactly 0.05, and a level this low leaves the
    // duck at 0.
    EXPECT_EQ (published (processor.inputLevel), 0.05f);
    EXPECT_EQ (ProcessorProbe::inputPeak (processor), 0.05f);
    EXPECT_EQ (published (processor.duckAmount), 0.0f);
    // Worked numbers: wet is 0.4 * 1.2 = 0.48 and dry is 0.52; room size is 2.2 * 1.3 / 6 = 2.86 /
    // 6, about 0.47667. They are compared with ==, so they must match the float results of these
    // very expressions.
    EXPECT_EQ (engine().wetLevel, 0.4f * 1.2f);
    EXPECT_EQ (engine().dryLevel, 1.0f - 0.4f * 1.2f);
    EXPECT_EQ (engine().roomSize, 2.2f * 1.3f / 6.0f);
    EXPECT_NEAR (engine().roomSize, 0.47667f, 1.0e-5f);
    EXPECT_EQ (engine().width, 0.9f);
}

TEST_F (BlockProcessing, MeasuresTheMeanOfTheChannels)
{
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.5f, 256);

    process (buffer);

    // Channel 0 at 0.5 and channel 1 at 0 average to 0.25, for both the level and the peak.
    EXPECT_EQ (published (processor.inputLevel), 0.25f);
    EXPECT_EQ (ProcessorProbe::inputPeak (processor), 0.25f);
}

TEST_F (BlockProcessing, PeakIsTheLargerMagnitudeOfMinimumAndMaximum)
{
    juce::AudioBuffer<float> buffer (1, 4);
    const float samples[] = { 0.1f, -0.8f, 0.3f, 0.0f };
    buffer.copyFrom (0, 0, samples, 4);

    process (buffer);

    EXPECT_EQ (ProcessorProbe::inputPeak (processor), 0.8f);
    // Peak: the minimum -0.8 outweighs the maximum 0.3, giving 0.8. RMS counts all four samples,
    // the zero included: sqrt ((0.01 + 0.64 + 0.09) / 4) = sqrt (0.185), about 0.430, computed in
    // double before rounding to float.
    const auto expectedRms = static_cast<float> (std::sqrt ((double (0.1f * 0.1f) + double (0.8f * 0.8f) + double (0.3f * 0.3f)) / 4.0));
    EXPECT_EQ (published (processor.inputLevel), expectedRms);
}

TEST_F (BlockProcessing, ABufferMarkedClearedCountsAsSilence)
{
    auto buffer = constant (2, 128, 0.7f);
    // clear() zeroes the samples and marks the buffer as cleared.
    buffer.clear();

    process (buffer);

    EXPECT_EQ (published (processor.inputLevel), 0.0f);
    EXPECT_EQ (ProcessorProbe::inputPeak (processor), 0.0f);
}

TEST_F (BlockProcessing, DuckRisesOneRampStepPerBlockAndReachesExactlyOne)
{
    processor.prepareToPlay (48000.0, 16);
    // With 16-sample blocks, a step of 1 / 3840 per block means 3840 blocks take the duck from 0
    // to 1. That is 61440 samples, or 1.28 s at 48 kHz.
    const float step = 1.0f / 3840.0f;
    float expected = 0.0f;

    for (int block = 1; block <= 3845; ++block)
    {
        auto buffer = constant (2, 16, 0.6f);
        process (buffer);

        // The expected value is built by the same float additions, so the smoother's accumulated
        // steps must match bit for bit. At block 3840 the value lands exactly on 1 and holds there
        // for the five blocks after.
        expected = block < 3840 ? expected + step : 1.0f;
        ASSERT_EQ (published (processor.duckAmount), expected) << "block " << block;
    }
}

TEST_F (BlockProcessing, WithoutARampLengthANewTargetIsTakenAtOnce)
{
    // A rate of 0 means the processor was never prepared; 10 Hz is prepared but very low. Both
    // must take the new target within one block.
    for (const auto sampleRate : { 0.0, 10.0 })
    {
        SCOPED_TRACE (sampleRate);

        if (sampleRate > 0.0)
            processor.prepareToPlay (sampleRate, 64);

        auto loud = constant (2, 64, 0.33f);
        process (loud);
        // 0.33 lies 0.25 above 0.08, and doubling that gives a duck of 0.5.
        EXPECT_EQ (published (processor.duckAmount), 2.0f * (0.33f - 0.08f));

        auto quiet = constant (2, 64, 0.0f);
        process (quiet);
        EXPECT_EQ (published (processor.duckAmount), 0.0f);
    }
}

TEST_F (BlockProcessing, PrepareClearsTheDuckButKeepsThePublishedValues)
{
    processor.prepareToPlay (44100.0, 64);

    for (int i = 0; i < 10; ++i)
    {
        auto buffer = constant (2, 64, 0.5f);
        process (buffer);
    }

    const auto level = published (processor.inputLevel);
    const auto duck = published (processor.duckAmount);
    ASSERT_GT (duck, 0.0f);

    processor.releaseResources();
    // releaseResources leaves the smoother as it was; only prepareToPlay resets it.
    EXPECT_EQ (ProcessorProbe::duckSmoother (processor).getCurrentValue(), duck) << "release keeps the duck";

    processor.prepareToPlay (44100.0, 64);
    EXPECT_EQ (ProcessorProbe::duckSmoother (processor).getCurrentValue(), 0.0f);
    EXPECT_EQ (ProcessorProbe::duckSmoother (processor).getTargetValue(), 0.0f);
    EXPECT_FALSE (ProcessorProbe::duckSmoother (processor).isSmoothing());
    // The published atomics keep the last block's values across the reset.
    EXPECT_EQ (published (processor.inputLevel), level);
    EXPECT_EQ (published (processor.duckAmount), duck);
}

TEST_F (BlockProcessing, DegenerateBlocksPublishSilenceAndTouchNothing)
{
    processor.prepareToPlay (48000.0, 64);

    auto loud = constant (2, 64, 0.9f);
    process (loud);
    const auto duckBefore = published (processor.duckAmount);
    ASSERT_GT (duckBefore, 0.0f);

    // A buffer with no channels publishes a level of 0, and the duck moves towards 0 instead of
    // staying where it was.
    juce::AudioBuffer<float> noChannels (0, 64);
    process (noChannels);
    EXPECT_EQ (published (processor.inputLevel), 0.0f);
    EXPECT_LT (published (processor.duckAmount), duckBefore) << "the duck moves towards 0";

    juce::AudioBuffer<float> noSamples (2, 0);
    process (noSamples);
    EXPECT_EQ (published (processor.inputLevel), 0.0f);
    EXPECT_EQ (ProcessorProbe::inputPeak (processor), 0.0f);
}

TEST_F (BlockProcessing, LeavesChannelsFromTheThirdOnAndTheMidiUntouched)
{
    processor.prepareToPlay (48000.0, 256);

    const auto input = makeNoise (3, 256, 7, 0.5f);
    auto buffer = input;

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 3);
    // Copy of the raw MIDI bytes, to compare after processing.
    const auto midiBefore = midi.data;

    processor.processBlock (buffer, midi);

    // Channel 2, the third, must come back byte-identical while channel 0 is processed.
    EXPECT_EQ (std::memcmp (buffer.getReadPointer (2), input.getReadPointer (2), 256 * sizeof (float)), 0);
    EXPECT_NE (std::memcmp (buffer.getReadPointer (0), input.getReadPointer (0), 256 * sizeof (float)), 0);
    EXPECT_EQ (midi.data, midiBefore);
}

TEST_F (BlockProcessing, AutomaticWidthFollowsTheChannelCount)
{
    processor.prepareToPlay (48000.0, 64);
    setRaw ("AUTO", 1.0f);

    // Noise seeds follow the channel count. One channel gives a width of 0.7; two or more give
    // 0.9.
    for (const auto& [channels, width] : { std::pair { 1, 0.7f }, { 2, 0.9f }, { 3, 0.9f } })
    {
        auto buffer = makeNoise (channels, 64, channels, 0.5f);
        process (buffer);
        EXPECT_EQ (engine().width, width) << channels << " channels";
    }
}

TEST_F (BlockProcessing, ManualModeTakesTheKnobsWithinTheLimits)
{
    processor.prepareToPlay (48000.0, 64);
    // The lowest knob settings are raised to the engine's floors: wet 0.05, room size 0.05 and
    // width 0.3.
    setRaw ("WET", 0.0f);
    setRaw ("DECAY", 0.1f);
    setRaw ("WIDTH", 0.0f);

    auto silence = constant (2, 64, 0.0f);
    process (silence);

    EXPECT_EQ (engine().wetLevel, 0.05f);
    EXPECT_EQ (engine().roomSize, 0.05f);
    EXPECT_EQ (engine().width, 0.3f);
}

TEST_F (BlockProcessing, ReleasedReverbTurnsSilenceIntoSilence)
{
    processor.prepareToPlay (48000.0, 512);
    auto loud = makeNoise (2, 512, 9, 0.5f);
    process (loud);

    // Releasing before the silent block means exact zeros out show that no tail is left from the
    // noise.
    processor.releaseResources();

    auto silence = constant (2, 512, 0.0f);
    process (silence);
    EXPECT_EQ (silence.getMagnitude (0, 512), 0.0f);
}

TEST_F (BlockProcessing, ABlockLongerThanPreparedIsProcessedWhole)
{
    processor.prepareToPlay (48000.0, 64);

    auto buffer = makeNoise (2, 8192, 11, 0.5f);
    const auto input = buffer;
    process (buffer);

    // Samples 8000 to 8191 of channel 1, far past the prepared 64, must differ from the input.
    // This shows the block is not cut at the prepared size.
    EXPECT_NE (std::memcmp (buffer.getReadPointer (1, 8000), input.getReadPointer (1, 8000), 192 * sizeof (float)), 0);
    EXPECT_TRUE (std::isfinite (buffer.getMagnitude (0, 8192)));
}

TEST (DuckSmoother, ATargetWithinToleranceLeavesTheRampRunning)
{
    DuckSmoother smoother;
    smoother.setUp (100);
    smoother.setTarget (0.5f);
    smoother.getNextValue();

    // One float step above 0.5 is about 6e-8, which is within tolerance, so the target stays 0.5.
    smoother.setTarget (std::nextafter (0.5f, 1.0f));
    EXPECT_EQ (smoother.getTargetValue(), 0.5f);

    // 1e-6 is about 17 such steps, enough to count as a new target.
    smoother.setTarget (0.5f + 1.0e-6f);
    EXPECT_EQ (smoother.getTargetValue(), 0.5f + 1.0e-6f) << "a real change starts a new ramp";
}
