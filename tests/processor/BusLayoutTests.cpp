/*
 * Checks the processor's bus-layout rule against a table of cases. A mono or stereo main output is
 * accepted with any input, including no input bus or a disabled one. Any other output layout, a
 * disabled output or no output bus is refused. Each row becomes a BusesLayout, and a mismatch
 * prints the row's description.
 */
#include "PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

// One row of the table: the input and output channel sets to offer, and whether the processor must
// accept them.
struct LayoutCase
{
    const char* description;
    juce::Array<Set> inputs;
    juce::Array<Set> outputs;
    bool accepted;
};

// Copies a row's arrays into a BusesLayout. An empty array gives a layout with no bus on that
// side.
juce::AudioProcessor::BusesLayout layoutOf (const LayoutCase& c)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses = c.inputs;
    layout.outputBuses = c.outputs;
    return layout;
}
} // namespace

TEST (BusLayout, AcceptsAMonoOrStereoMainOutputWhateverTheInput)
{
    // Discrete sets are refused even at one or two channels, so acceptance depends on the kind of
    // set and not just its channel count.
    const LayoutCase cases[] = {
        { "stereo in, stereo out", { Set::stereo() }, { Set::stereo() }, true },
        { "mono in, mono out", { Set::mono() }, { Set::mono() }, true },
        { "mono in, stereo out", { Set::mono() }, { Set::stereo() }, true },
        { "stereo in, mono out", { Set::stereo() }, { Set::mono() }, true },
        { "disabled input, stereo out", { Set::disabled() }, { Set::stereo() }, true },
        { "5.1 in, mono out", { Set::create5point1() }, { Set::mono() }, true },
        { "no input bus, stereo out", {}, { Set::stereo() }, true },
        { "stereo in, 5.1 out", { Set::stereo() }, { Set::create5point1() }, false },
        { "a single left channel out", { Set::mono() }, { Set::discreteChannels (1) }, false },
        { "two discrete channels out", { Set::stereo() }, { Set::discreteChannels (2) }, false },
        { "disabled output", { Set::stereo() }, { Set::disabled() }, false },
        { "no output bus", { Set::stereo() }, {}, false },
    };

    TovalenHalvaneAudioProcessor processor;

    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (layoutOf (c)), c.accepted) << c.description;
}
