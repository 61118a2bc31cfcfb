// The validation's processing sequence run on the processor itself, where
// what the host cannot see is in reach: the published level and duck, and
// the processor's own processBlock alone (no heap call, no lock).

#include "Noise.h"
#include "PluginProcessor.h"
#include "RealtimeGuard.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Rejects NaN, infinities and subnormals; zero and normal floats pass.
bool sane (float sample)
{
    const auto kind = std::fpclassify (sample);
    return kind != FP_NAN && kind != FP_INFINITE && kind != FP_SUBNORMAL;
}

// One input bus and one output bus with the given channel sets.
juce::AudioProcessor::BusesLayout layout (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (input);
    buses.outputBuses.add (output);
    return buses;
}
} // namespace

TEST (InProcessRun, EveryRateBlockSizeAndLayoutKeepsOutputAndPublishedValuesSane)
{
    using Set = juce::AudioChannelSet;
    const juce::AudioProcessor::BusesLayout layouts[] = { layout (Set::stereo(), Set::stereo()), layout (Set::mono(), Set::mono()),
                                                          layout (Set::mono(), Set::stereo()), layout (Set::stereo(), Set::mono()) };
    // Levels range from silence to far past full scale, so the sanity checks see overload as well
    // as silence.
    const float amplitudes[] = { 0.0f, 0.01f, 0.3f, 1.0f, 4.0f, 1000.0f };

    TovalenHalvaneAudioProcessor processor;
    // Fixed seed 11: every run picks the same parameter values, lengths and amplitudes.
    juce::Random random (11);
    juce::MidiBuffer midi;
    int activation = 0;

    for (const auto rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 })
    {
        for (const auto blockSize : { 1, 64, 250, 512, 1024, 0 })
        {
            // activation counts across rates, and six consecutive activations per rate cover all
            // four layouts: for rate index r and size index b the layout is (6r + b) mod 4.
            const auto& buses = layouts[activation++ % 4];
            processor.releaseResources();
            // The layout changes between releaseResources and prepareToPlay, as a host does
            // between activations.
            ASSERT_TRUE (processor.setBusesLayout (buses));

            for (auto* parameter : processor.getParameters())
                parameter->setValueNotifyingHost (random.nextFloat());

            // Size 0 means random lengths from 0 to 4096 (nextInt (4097) excludes 4097), so the
            // processor is prepared for the largest.
            const auto maximumBlock = blockSize > 0 ? blockSize : 4096;
            processor.prepareToPlay (rate, maximumBlock);

            // Buffers carry the larger of the input and output channel counts, so mono-to-stereo
            // and stereo-to-mono activations get two channels.
            const auto channels = std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
            juce::AudioBuffer<float> storage (channels, maximumBlock);
            // A tenth of a second of audio, for example 4800 samples at 48000 Hz; one-sample
            // blocks run a fixed 2000 instead.
            const auto total = blockSize == 1 ? 2000 : static_cast<int> (rate / 10.0);

            for (int done = 0; done < total;)
            {
                const auto length = blockSize > 0 ? blockSize : random.nextInt (4097);
                // The block views the first length frames of storage, which holds maximumBlock
                // frames, so it never reaches past the allocation.
                juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), channels, 0, length);
                const auto amplitude = amplitudes[random.nextInt (6)];

                fillNoise (block, random, amplitude);

                long heapCalls = 0, locks = 0;
                {
                    // Only processBlock runs inside the guard's scope, so the counts cover the
                    // processor's own processing alone.
                    RealtimeGuard guard;
                    processor.processBlock (block, midi);
                    heapCalls = guard.heapCalls();
                    locks = guard.locks();
                }

                const auto where = juce::String (rate) + " Hz, block of " + juce::String (length) + ", "
                                   + juce::String (channels) + " channels";
                ASSERT_EQ (heapCalls, 0) << where;
                ASSERT_EQ (locks, 0) << where;

                // The published level must be finite and non-negative, and the duck must lie
                // between 0 and 1.
                const auto level = processor.inputLevel.load();
                const auto duck = processor.duckAmount.load();
                ASSERT_TRUE (std::isfinite (level) && level >= 0.0f) << where << ": level " << level;
                ASSERT_TRUE (duck >= 0.0f && duck <= 1.0f) << where << ": duck " << duck;

                for (int channel = 0; channel < channels; ++channel)
                    for (int i = 0; i < length; ++i)
                        ASSERT_TRUE (sane (block.getSample (channel, i)))
                            << where << ": sample " << i << " of channel " << channel << " is " << block.getSample (channel, i);

                // A zero-length block still advances the count by one, so the loop always ends.
                done += std::max (length, 1);
            }

            // Silence in after releaseResources gives silence out.
            processor.releaseResources();
            // Prepared afresh; the input is cleared before each of four blocks, so any output
            // could only come from state kept across the release.
            processor.prepareToPlay (rate, maximumBlock);
            juce::AudioBuffer<float> silence (channels, maximumBlock);

            for (int block = 0; block < 4; ++block)
            {
                silence.clear();
                processor.processBlock (silence, midi);
                ASSERT_EQ (silence.getMagnitude (0, maximumBlock), 0.0f) << rate << " Hz, after release";
            }
        }
    }
}
