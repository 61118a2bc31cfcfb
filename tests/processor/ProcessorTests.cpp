/*
 * Pins down the processor's public face: its five parameters in order, with IDs, names, ranges,
 * steps and defaults, and the fixed answers it gives the host. Those answers cover name, tail,
 * MIDI, precision, editor, latency, programs and buses. The expected values are literals and
 * tables, so any change to a parameter definition or fixed answer shows up here. The last test
 * pushes three parameters to the top of their range and checks that the tail length stays at five
 * seconds.
 */
#include "PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Expected traits of one parameter. rawDefault is in plain units and is compared exactly, not
// within a tolerance.
struct ParameterExpectation
{
    const char* id;
    const char* name;
    float minimum;
    float maximum;
    float interval;
    float rawDefault;
};

// WET's default is 0.3 brought onto its 0.01 grid in single precision.
const ParameterExpectation expectedParameters[] = {
    { "WET", "Wet", 0.0f, 1.0f, 0.01f, 0.29999998f },
    { "DECAY", "Decay", 0.1f, 6.0f, 0.01f, 1.5f },
    { "WIDTH", "Width", 0.0f, 1.0f, 0.01f, 1.0f },
    { "AUTO", "Auto", 0.0f, 1.0f, 1.0f, 0.0f },
    { "MODE", "Mode", 0.0f, 2.0f, 1.0f, 1.0f },
};
} // namespace

TEST (Processor, ParametersComeInOrderWithTheirRangesAndDefaults)
{
    TovalenHalvaneAudioProcessor processor;
    const auto& list = processor.getParameters();
    // ASSERT ends the test here, so the loop below never indexes past the list when the count
    // differs.
    ASSERT_EQ (list.size(), 5);

    for (int i = 0; i < 5; ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.id);

        // Every parameter must be a ranged parameter. A null cast fails the assertion before the
        // pointer is used.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (list[i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), expected.id);
        EXPECT_EQ (parameter->getName (64), expected.name);
        EXPECT_EQ (parameter->getVersionHint(), 0);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_EQ (parameter->getLabel(), "");

        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, expected.minimum);
        EXPECT_FLOAT_EQ (range.end, expected.maximum);
        EXPECT_FLOAT_EQ (range.interval, expected.interval);
        // A skew of exactly 1 means the mapping between plain and normalised values is linear.
        EXPECT_EQ (range.skew, 1.0f);

        // The default is checked two ways: the live atomic value in the parameter state, and the
        // normalised default mapped back to plain units. For example, MODE's range is 0 to 2, so a
        // normalised default of 0.5 maps back to 1.
        const auto raw = processor.parameters.getRawParameterValue (expected.id)->load();
        EXPECT_EQ (raw, expected.rawDefault);
        EXPECT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), expected.rawDefault);
    }

    // MODE must be a choice over these three names, so its 0 to 2 range with step 1 indexes Short,
    // Long and Tail. AUTO must be a bool parameter.
    auto* mode = dynamic_cast<juce::AudioParameterChoice*> (list[4]);
    ASSERT_NE (mode, nullptr);
    EXPECT_EQ (mode->choices, juce::StringArray ({ "Short", "Long", "Tail" }));
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (list[3]), nullptr);
}

TEST (Processor, GivesItsFixedAnswers)
{
    TovalenHalvaneAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "TovalenHalvane");
    EXPECT_EQ (processor.getTailLengthSeconds(), 5.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    EXPECT_EQ (processor.parameters.state.getType().toString(), "PARAMETERS");

    EXPECT_EQ (processor.getNumPrograms(), 1);

    // Uses the invalid indices -1, 1 and 7 alongside the valid 0. With one program, setting or
    // renaming any of them leaves the current program at 0 and the name empty.
    for (const auto index : { -1, 0, 1, 7 })
    {
        processor.setCurrentProgram (index);
        processor.changeProgramName (index, "renamed");
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        EXPECT_EQ (processor.getProgramName (index), "");
    }

    // Exactly one input and one output bus, named and defaulting to stereo. The host may not add
    // an input bus or remove the output bus.
    EXPECT_EQ (processor.getBusCount (true), 1);
    EXPECT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_FALSE (processor.canAddBus (true));
    EXPECT_FALSE (processor.canRemoveBus (false));
}

TEST (Processor, TailDoesNotDependOnTheSettings)
{
    TovalenHalvaneAudioProcessor processor;

    // setValueNotifyingHost takes normalised values, so 1.0 puts DECAY at 6, MODE at Tail and AUTO
    // on. The reported tail must still be 5 seconds.
    for (const auto* id : { "DECAY", "MODE", "AUTO" })
        processor.parameters.getParameter (id)->setValueNotifyingHost (1.0f);

    EXPECT_EQ (processor.getTailLengthSeconds(), 5.0);
}
