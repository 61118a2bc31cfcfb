/*
 * Tests ReverbEngine, a wrapper over juce::Reverb. It covers how decay, mix and width are clamped
 * and mapped onto the reverb's parameters, what prepare and reset leave behind, and which channels
 * process touches. Each setter is checked through getParameters, including NaN and out-of-range
 * input. The last test compares the engine with a bare juce::Reverb given the same parameters, so
 * two-channel output must match bit for bit.
 */
#include "Noise.h"
#include "ReverbEngine.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Passed to each setter to check that NaN lands on a fixed value and does not reach the reverb.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// Compares one channel of a with one channel of b bit for bit over a's length, so b needs at least
// as many samples. Exact equality is wanted, so no float tolerance is applied.
bool sameSamples (const juce::AudioBuffer<float>& a, int channelA, const juce::AudioBuffer<float>& b, int channelB)
{
    return std::memcmp (a.getReadPointer (channelA), b.getReadPointer (channelB),
                        sizeof (float) * static_cast<size_t> (a.getNumSamples()))
        == 0;
}
} // namespace

TEST (ReverbEngine, MapsDecayOntoRoomSize)
{
    // Room size is decay divided by 6, clamped to 0.05 through 1. For example, 1.5 gives 0.25, 4.5
    // gives 0.75, 0.2 falls to the floor of 0.05, and 10 is held at 1. Negative and NaN decay also
    // give 0.05.
    const std::pair<float, float> cases[] = {
        { 0.1f, 0.05f }, { 0.2f, 0.05f }, { 0.3f, 0.05f }, { 0.5f, 0.5f / 6.0f },
        { 1.5f, 0.25f }, { 2.2f, 2.2f / 6.0f }, { 3.0f, 0.5f }, { 4.5f, 0.75f },
        { 6.0f, 1.0f }, { 10.0f, 1.0f }, { -4.0f, 0.05f }, { notANumber, 0.05f },
    };

    ReverbEngine engine;
    engine.prepare (48000.0);

    for (const auto& [decay, roomSize] : cases)
    {
        engine.setDecay (decay);
        EXPECT_EQ (engine.getParameters().roomSize, roomSize) << "decay " << decay;
    }
}

TEST (ReverbEngine, MixKeepsDryTheComplementOfWet)
{
    // Wet is the amount clamped to 0 through 1, and dry is always 1 minus wet. So 1.5 gives wet 1
    // and dry 0, while -0.2 and NaN give wet 0 and dry 1.
    const struct { float amount, wet, dry; } cases[] = {
        { 0.48f, 0.48f, 1.0f - 0.48f }, { -0.2f, 0.0f, 1.0f }, { 1.5f, 1.0f, 0.0f }, { 0.0f, 0.0f, 1.0f },
        { notANumber, 0.0f, 1.0f },
    };

    ReverbEngine engine;
    engine.prepare (48000.0);

    for (const auto& c : cases)
    {
        engine.setMix (c.amount);
        EXPECT_EQ (engine.getParameters().wetLevel, c.wet) << c.amount;
        EXPECT_EQ (engine.getParameters().dryLevel, c.dry) << c.amount;
    }
}

TEST (ReverbEngine, HoldsWidthBetweenZeroAndOne)
{
    ReverbEngine engine;
    engine.prepare (44100.0);

    // Width is clamped to 0 through 1, and NaN gives 0.
    for (const auto& [width, expected] : { std::pair { -1.0f, 0.0f }, { 2.0f, 1.0f }, { 0.4f, 0.4f }, { notANumber, 0.0f } })
    {
        engine.setWidth (width);
        EXPECT_EQ (engine.getParameters().width, expected);
    }
}

TEST (ReverbEngine, StartsAtTheFrameworkDefaultsAndPrepareSetsItsOwnStart)
{
    ReverbEngine engine;
    // Before prepare, the engine still holds juce's own defaults, including wet 0.33 and dry 0.4.
    const juce::Reverb::Parameters frameworkDefaults;
    EXPECT_EQ (engine.getParameters().roomSize, frameworkDefaults.roomSize);
    EXPECT_EQ (engine.getParameters().wetLevel, 0.33f);
    EXPECT_EQ (engine.getParameters().dryLevel, 0.4f);

    engine.setMix (0.9f);
    engine.setDecay (5.0f);
    engine.setWidth (0.1f);
    // prepare discards what the setters stored: mix 0.9, decay 5 and width 0.1 become room 0.5,
    // wet 0.3, dry 0.7 and width 1. Settings must therefore be applied again after each prepare.
    engine.prepare (96000.0);

    const auto& p = engine.getParameters();
    EXPECT_EQ (p.roomSize, 0.5f);
    EXPECT_EQ (p.damping, 0.5f);
    EXPECT_EQ (p.wetLevel, 0.3f);
    EXPECT_EQ (p.dryLevel, 0.7f);
    EXPECT_EQ (p.width, 1.0f);
    EXPECT_EQ (p.freezeMode, 0.0f);
}

TEST (ReverbEngine, ResetEmptiesTheTailSoSilenceStaysSilent)
{
    ReverbEngine engine;
    engine.prepare (48000.0);

    auto loud = makeNoise (2, 4096, 1, 1.0f);
    engine.process (loud);

    // Without the reset, the tail of the loud noise would ring into the silent block. An all-zero
    // result shows the reverb's state was cleared while the 0.3 wet level survived.
    engine.reset();

    juce::AudioBuffer<float> silence (2, 4096);
    silence.clear();
    engine.process (silence);

    EXPECT_EQ (silence.getMagnitude (0, 4096), 0.0f);
    EXPECT_EQ (engine.getParameters().wetLevel, 0.3f) << "reset keeps the parameters";
}

TEST (ReverbEngine, ProcessesOneOrTwoChannelsAndLeavesTheRestAlone)
{
    ReverbEngine engine;
    engine.prepare (48000.0);

    // Three channels of seeded noise: the first two must change, and the third must stay
    // bit-identical. A mono buffer is still processed, and a buffer with no channels is handled
    // without error.
    const auto input = makeNoise (3, 512, 2, 1.0f);
    auto buffer = input;
    engine.process (buffer);

    EXPECT_FALSE (sameSamples (buffer, 0, input, 0));
    EXPECT_FALSE (sameSamples (buffer, 1, input, 1));
    EXPECT_TRUE (sameSamples (buffer, 2, input, 2)) << "a third channel is neither read nor written";

    auto mono = makeNoise (1, 512, 3, 1.0f);
    const auto monoInput = mono;
    engine.process (mono);
    EXPECT_FALSE (sameSamples (mono, 0, monoInput, 0));

    juce::AudioBuffer<float> noChannels (0, 512);
    engine.process (noChannels);
    EXPECT_EQ (noChannels.getNumChannels(), 0);
}

TEST (ReverbEngine, TwoChannelProcessingMatchesTheBareReverb)
{
    ReverbEngine engine;
    engine.prepare (48000.0);
    engine.setMix (0.4f);
    engine.setDecay (2.2f);
    engine.setWidth (0.9f);

    // A bare reverb at the same sample rate with the engine's own parameters. Its processStereo
    // output is the reference for engine.process.
    juce::Reverb bare;
    bare.setSampleRate (48000.0);
    bare.setParameters (engine.getParameters());

    const auto input = makeNoise (2, 1024, 4, 1.0f);
    auto viaEngine = input;
    auto viaReverb = input;
    engine.process (viaEngine);
    bare.processStereo (viaReverb.getWritePointer (0), viaReverb.getWritePointer (1), 1024);

    EXPECT_TRUE (sameSamples (viaEngine, 0, viaReverb, 0));
    EXPECT_TRUE (sameSamples (viaEngine, 1, viaReverb, 1));
}
