/*
 * Loads the built plug-in bundle through a JUCE host at 48 kHz with 512-sample blocks and checks
 * what a host sees: the parameter list and defaults, buses, latency and tail, layout negotiation,
 * and the rendered audio. Each test gets a fresh instance from SetUp, which stops the test if
 * loading fails, and TearDown destroys it. Tests that render call prepareToPlay first and
 * releaseResources after. render feeds the buffer in blocks no longer than the size the plug-in
 * was prepared for.
 */
#include "Noise.h"
#include "PluginHost.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

class HostedPlugin : public testing::Test
{
protected:
    void SetUp() override
    {
        juce::String error;
        plugin = PluginHost::load (PluginHost::builtBundle(), sampleRate, blockSize, error);
        // A fatal assertion in SetUp ends the test before its body can touch a null plugin, and
        // the loader's error text is printed with the failure.
        ASSERT_NE (plugin, nullptr) << error;
    }

    void TearDown() override { plugin.reset(); }

    // Processes the buffer in place, block by block, as a host does.
    void render (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;

        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const auto length = std::min (blockSize, buffer.getNumSamples() - start);
            // This buffer refers to the caller's channel data from start onward rather than owning
            // a copy, so processing it writes straight into the result. For 1000 samples the
            // blocks would be 512 and then 488 long.
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
            plugin->processBlock (block, midi);
        }
    }

    bool setLayout (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (input);
        layout.outputBuses.add (output);
        // Returns the plug-in's answer. A refused layout leaves the previous one in place, which
        // one test relies on.
        return plugin->setBusesLayout (layout);
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

} // namespace

TEST_F (HostedPlugin, ListsFiveParametersAndTheFrameworksBypassWithTheirDefaults)
{
    // Normalised defaults follow from each range. Decay's 1.5 in a range starting at 0.1 and
    // spanning 5.9 gives 1.4 / 5.9, about 0.237. Wet is written as the float its normalised 0.3
    // comes back as, and is compared within 1e-6.
    const struct { const char* name; float normalisedDefault; const char* text; } expected[] = {
        { "Wet", 0.29999998f, "0.30" },
        { "Decay", (1.5f - 0.1f) / 5.9f, "1.50" },
        { "Width", 1.0f, "1.00" },
        { "Auto", 0.0f, "Off" },
        { "Mode", 0.5f, "Long" },
        { "Bypass", 0.0f, "Off" },
    };

    const auto& parameters = plugin->getParameters();
    ASSERT_EQ (parameters.size(), 6);

    for (int i = 0; i < 6; ++i)
    {
        auto* parameter = parameters[i];
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (parameter->getName (64), expected[i].name);
        EXPECT_NEAR (parameter->getDefaultValue(), expected[i].normalisedDefault, 1.0e-6f);
        EXPECT_NEAR (parameter->getValue(), expected[i].normalisedDefault, 1.0e-6f);
        EXPECT_EQ (parameter->getCurrentValueAsText(), expected[i].text);
        EXPECT_TRUE (parameter->isAutomatable());
    }

    // The sixth entry is the framework's own bypass parameter, not one of the plug-in's five.
    EXPECT_EQ (plugin->getBypassParameter(), parameters[5]);
}

TEST_F (HostedPlugin, ReportsItsBusesLatencyAndTail)
{
    EXPECT_EQ (plugin->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (plugin->getMainBusNumOutputChannels(), 2);
    EXPECT_EQ (plugin->getLatencySamples(), 0);

    plugin->prepareToPlay (sampleRate, blockSize);
    EXPECT_NEAR (plugin->getTailLengthSeconds(), 5.0, 1.0e-3);
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    plugin->releaseResources();
}

TEST_F (HostedPlugin, NegotiatesMonoOrStereoOutputOnly)
{
    using Set = juce::AudioChannelSet;
    EXPECT_TRUE (setLayout (Set::mono(), Set::mono()));
    EXPECT_TRUE (setLayout (Set::stereo(), Set::stereo()));
    EXPECT_TRUE (setLayout (Set::mono(), Set::stereo()));
    // 5.1 output is refused. The last accepted layout was mono in and stereo out, so output stays
    // at two channels.
    EXPECT_FALSE (setLayout (Set::stereo(), Set::create5point1()));
    EXPECT_EQ (plugin->getMainBusNumOutputChannels(), 2) << "a refused layout leaves the last one";
}

TEST_F (HostedPlugin, AddsAReverbTailInMonoAndStereo)
{
    for (const auto channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        // canonicalChannelSet turns 1 into mono and 2 into stereo, so the same loop tests both
        // layouts.
        const auto set = juce::AudioChannelSet::canonicalChannelSet (channels);
        ASSERT_TRUE (setLayout (set, set));
        plugin->prepareToPlay (sampleRate, blockSize);

        const auto input = TestSignal::make (channels, sampleRate, 0.25, 1.0);
        auto output = input;
        render (output);
        plugin->releaseResources();

        // 0.25 s at 48 kHz is 12000 samples. The first window covers the burst and the second
        // covers the 12000 samples after it. The input is checked to be silent there, so any
        // output in that window is tail.
        const auto burst = static_cast<int> (0.25 * sampleRate);
        const auto window = static_cast<int> (0.25 * sampleRate);
        EXPECT_GT (TestSignal::rms (output, 0, burst), 0.01f);
        EXPECT_EQ (TestSignal::rms (input, burst, window), 0.0f);
        EXPECT_GT (TestSignal::rms (output, burst, window), 0.001f) << "the tail is audible after the input stops";
        EXPECT_TRUE (std::isfinite (output.getMagnitude (0, output.getNumSamples())));
    }
}

TEST_F (HostedPlugin, AutomaticModeProcessesToo)
{
    // Index 3 is Auto in the order checked in the first test, and 1.0 switches it on.
    plugin->getParameters()[3]->setValueNotifyingHost (1.0f);
    plugin->prepareToPlay (sampleRate, blockSize);

    const auto input = TestSignal::make (2, sampleRate, 0.25, 0.75);
    auto output = input;
    render (output);
    plugin->releaseResources();

    EXPECT_GT (TestSignal::rms (output, static_cast<int> (0.25 * sampleRate), static_cast<int> (0.25 * sampleRate)), 0.001f);
}

TEST_F (HostedPlugin, BypassPassesTheInputDry)
{
    plugin->getBypassParameter()->setValueNotifyingHost (1.0f);
    plugin->prepareToPlay (sampleRate, blockSize);

    const auto input = makeNoise (2, 8 * blockSize, 42, 0.25f);
    auto output = input;
    render (output);

    // Noise is compared byte for byte, so bypass must return every sample exactly as it came in.
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (std::memcmp (output.getReadPointer (channel), input.getReadPointer (channel),
                                sizeof (float) * static_cast<size_t> (input.getNumSamples())),
                   0);

    // Bypass is turned off without preparing again. The first 512 samples of channel 0 must then
    // differ from the dry input.
    plugin->getBypassParameter()->setValueNotifyingHost (0.0f);
    auto processed = input;
    render (processed);
    EXPECT_NE (std::memcmp (processed.getReadPointer (0), input.getReadPointer (0), sizeof (float) * blockSize), 0);
    plugin->releaseResources();
}
