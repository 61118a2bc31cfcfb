// An output channel without an input, as the VST 3 client hands it over:
// holding the previous block's output.

#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (OutputOnlyChannel, StaleContentDoesNotFeedBackIntoTheReverb)
{
    TovalenHalvaneAudioProcessor processor;
    juce::AudioProcessor::BusesLayout monoToStereo;
    monoToStereo.inputBuses.add (juce::AudioChannelSet::mono());
    monoToStereo.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (processor.setBusesLayout (monoToStereo));
    processor.prepareToPlay (48000.0, 64);

    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    juce::Random random (3);

    // Channel 1 keeps what the last block left in it.
    for (int block = 0; block < 3000; ++block)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));

        processor.processBlock (buffer, midi);

        const auto peak = buffer.getMagnitude (0, buffer.getNumSamples());
        ASSERT_TRUE (std::isfinite (peak)) << "block " << block;
        ASSERT_LT (peak, 8.0f) << "block " << block;
    }
}

TEST (OutputOnlyChannel, ChannelsWithInputAndBeyondTheLayoutAreLeftAsGiven)
{
    TovalenHalvaneAudioProcessor processor;
    processor.prepareToPlay (48000.0, 64);

    // Stereo in and out with a third channel beyond the layout.
    juce::AudioBuffer<float> buffer (3, 64);

    for (int channel = 0; channel < 3; ++channel)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (channel, i, 0.25f);

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    EXPECT_GT (processor.inputLevel.load(), 0.2f) << "both input channels measured";
    EXPECT_EQ (buffer.getMagnitude (2, 0, 64), 0.25f);
    EXPECT_EQ (buffer.getSample (2, 63), 0.25f);
}
