/*
 * Tests the function that turns parameter values plus a measured level and peak into the reverb's
 * wet, decay and width, and the duck helpers. In automatic mode, MODE picks Short, Long or Tail
 * base values. A level above 0.3 or below 0.12 then scales wet and decay, a peak above 2.5 times
 * the level shortens decay, and the channel count picks width. In manual mode the knobs pass
 * through, with wet held to 0.05 through 0.8 and width raised to at least 0.3.
 */
#include "ReverbSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// The wet, decay and width knobs here differ from every base value, so a result equal to a base
// must come from the mode and not the knobs.
ParameterValues automatic (float mode)
{
    ParameterValues values;
    values.wet = 0.9f; // ignored in automatic mode
    values.decay = 5.9f;
    values.width = 0.1f;
    values.autoMode = 1.0f;
    values.mode = mode;
    return values;
}

// Leaves autoMode and mode at their defaults, which the manual cases below rely on to select
// manual mode.
ParameterValues manual (float wet, float decay, float width)
{
    ParameterValues values;
    values.wet = wet;
    values.decay = decay;
    values.width = width;
    return values;
}

// One row: the inputs to chooseReverbSettings and the wet, decay and width it must return.
struct SettingsCase
{
    const char* description;
    ParameterValues values;
    // Both level thresholds are exclusive: exactly 0.3 and exactly 0.12 change nothing, while the
    // next float beyond either one scales.
    float level;
    // A transient needs a peak strictly above 2.5 times the level, so a peak of exactly 0.5 at
    // level 0.2 is no transient, and silence is never one.
    float peak;
    // One channel gives width 0.7. Every other count in the table, 0, 2 and 3, gives 0.9.
    int numChannels;
    ReverbSettings expected;
};

// Each expected value is formed in single precision the way the rules state.
const SettingsCase settingsCases[] = {
    { "Long, quiet, no transient", automatic (1.0f), 0.05f, 0.1f, 2, { 0.4f * 1.2f, 2.2f * 1.3f, 0.9f } },
    { "Long, quiet, transient", automatic (1.0f), 0.05f, 0.2f, 2, { 0.4f * 1.2f, 2.2f * 1.3f * 0.75f, 0.9f } },
    { "Tail, loud, transient", automatic (2.0f), 0.4f, 1.2f, 2, { 0.55f * 0.65f, 4.5f * 0.7f * 0.75f, 0.9f } },
    { "Short, medium level", automatic (0.0f), 0.2f, 0.2f, 2, { 0.25f, 0.8f, 0.9f } },
    { "level exactly 0.3 changes nothing", automatic (1.0f), 0.3f, 0.3f, 2, { 0.4f, 2.2f, 0.9f } },
    { "level exactly 0.12 changes nothing", automatic (1.0f), 0.12f, 0.12f, 2, { 0.4f, 2.2f, 0.9f } },
    { "level just above 0.3 scales down", automatic (1.0f), std::nextafter (0.3f, 1.0f), 0.3f, 2, { 0.4f * 0.65f, 2.2f * 0.7f, 0.9f } },
    { "level just below 0.12 scales up", automatic (1.0f), std::nextafter (0.12f, 0.0f), 0.12f, 2, { 0.4f * 1.2f, 2.2f * 1.3f, 0.9f } },
    { "peak exactly 2.5 x level is no transient", automatic (1.0f), 0.2f, 2.5f * 0.2f, 2, { 0.4f, 2.2f, 0.9f } },
    { "peak just above 2.5 x level is a transient", automatic (1.0f), 0.2f, std::nextafter (2.5f * 0.2f, 1.0f), 2, { 0.4f, 2.2f * 0.75f, 0.9f } },
    { "silence is no transient", automatic (1.0f), 0.0f, 0.0f, 2, { 0.4f * 1.2f, 2.2f * 1.3f, 0.9f } },
    { "mono gets width 0.7", automatic (1.0f), 0.2f, 0.2f, 1, { 0.4f, 2.2f, 0.7f } },
    { "three channels get width 0.9", automatic (1.0f), 0.2f, 0.2f, 3, { 0.4f, 2.2f, 0.9f } },
    { "no channels get width 0.9", automatic (1.0f), 0.0f, 0.0f, 0, { 0.4f * 1.2f, 2.2f * 1.3f, 0.9f } },
    { "MODE 1.9 truncates to Long", automatic (1.9f), 0.2f, 0.2f, 2, { 0.4f, 2.2f, 0.9f } },
    { "MODE 0.99 truncates to Short", automatic (0.99f), 0.2f, 0.2f, 2, { 0.25f, 0.8f, 0.9f } },
    { "MODE -0.5 truncates to Short", automatic (-0.5f), 0.2f, 0.2f, 2, { 0.25f, 0.8f, 0.9f } },
    { "MODE 7 is Tail", automatic (7.0f), 0.2f, 0.2f, 2, { 0.55f, 4.5f, 0.9f } },
    { "MODE -3 is Tail", automatic (-3.0f), 0.2f, 0.2f, 2, { 0.55f, 4.5f, 0.9f } },
    { "MODE NaN is Tail", automatic (notANumber), 0.2f, 0.2f, 2, { 0.55f, 4.5f, 0.9f } },
    { "MODE huge is Tail", automatic (3.0e38f), 0.2f, 0.2f, 2, { 0.55f, 4.5f, 0.9f } },
    { "manual takes the knobs", manual (0.5f, 3.3f, 0.6f), 0.9f, 1.0f, 2, { 0.5f, 3.3f, 0.6f } },
    { "manual wet 0 is raised to 0.05", manual (0.0f, 1.5f, 1.0f), 0.0f, 0.0f, 2, { 0.05f, 1.5f, 1.0f } },
    { "manual wet 1 is held at 0.8", manual (1.0f, 1.5f, 1.0f), 0.0f, 0.0f, 2, { 0.8f, 1.5f, 1.0f } },
    { "manual width 0 is raised to 0.3", manual (0.3f, 1.5f, 0.0f), 0.0f, 0.0f, 1, { 0.3f, 1.5f, 0.3f } },
    { "manual decay is not limited here", manual (0.9f, 0.15f, 0.1f), 0.33f, 0.33f, 2, { 0.8f, 0.15f, 0.3f } },
    { "manual NaN wet and width are held at the low limits", manual (notANumber, 1.5f, notANumber), 0.2f, 0.2f, 2, { 0.05f, 1.5f, 0.3f } },
};
} // namespace

// Compares exactly. For example, in the row "Tail, loud, transient" the base is wet 0.55 and decay
// 4.5. Level 0.4 is above 0.3, so wet is scaled by 0.65 and decay by 0.7. Peak 1.2 exceeds 2.5 ×
// 0.4 = 1.0, so decay is also scaled by 0.75.
TEST (ReverbSettings, ChoosesWetDecayAndWidth)
{
    for (const auto& c : settingsCases)
    {
        const auto settings = chooseReverbSettings (c.values, c.level, c.peak, c.numChannels);
        EXPECT_EQ (settings.wet, c.expected.wet) << c.description;
        EXPECT_EQ (settings.decay, c.expected.decay) << c.description;
        EXPECT_EQ (settings.width, c.expected.width) << c.description;
    }
}

// AUTO switches to automatic mode only strictly above 0.5. At 0.5 the knob's wet of 0.5 is kept,
// while 0.50001 gives Short's wet of 0.25.
TEST (ReverbSettings, AutomaticModeNeedsAutoStrictlyAboveHalf)
{
    auto values = manual (0.5f, 1.0f, 0.5f);
    values.mode = 0.0f;

    for (const auto& [autoValue, automaticExpected] : { std::pair { 0.0f, false }, { 0.5f, false }, { 0.50001f, true }, { 1.0f, true } })
    {
        values.autoMode = autoValue;
        const auto settings = chooseReverbSettings (values, 0.2f, 0.2f, 2);
        EXPECT_EQ (settings.wet, automaticExpected ? 0.25f : 0.5f) << "AUTO " << autoValue;
    }
}

TEST (ReverbSettings, DuckTargetFollowsTheLevel)
{
    // The duck target is 2 × (level − 0.08), clamped to 0 through 1. So 0.08 and below give 0,
    // 0.33 gives 0.5, 0.58 and above give 1, and NaN gives 0.
    const std::pair<float, float> cases[] = {
        { 0.0f, 0.0f }, { 0.08f, 0.0f }, { 0.33f, 2.0f * (0.33f - 0.08f) }, { 0.4f, 2.0f * (0.4f - 0.08f) },
        { 0.58f, 1.0f }, { 0.9f, 1.0f }, { 5.0f, 1.0f }, { notANumber, 0.0f },
    };

    for (const auto& [level, target] : cases)
        EXPECT_EQ (duckTarget (level), target) << "level " << level;

    // The table's 2 × (0.33 − 0.08) carries float rounding, so the nominal 0.5 is checked within a
    // tolerance.
    EXPECT_NEAR (duckTarget (0.33f), 0.5f, 1.0e-6f);
}

TEST (ReverbSettings, WorkedExamplesReachTheStatedEngineValues)
{
    // "Tail", L = 0.4, P = 1.2, duck 0.64.
    const auto tail = chooseReverbSettings (automatic (2.0f), 0.4f, 1.2f, 2);
    // Before ducking, wet is 0.55 × 0.65 = 0.3575. Decay is 4.5 × 0.7 × 0.75 = 2.3625.
    EXPECT_NEAR (duckedWet (tail.wet, 0.64f), 0.19734f, 5.0e-6f);
    EXPECT_NEAR (tail.decay, 2.3625f, 1.0e-6f);

    // Manual: WET 0.9, DECAY 0.15, WIDTH 0.1, L = 0.33, duck 0.5.
    const auto manualCase = chooseReverbSettings (manual (0.9f, 0.15f, 0.1f), 0.33f, 0.33f, 2);
    // Before ducking, the knob wet of 0.9 is held at 0.8, and width 0.1 is raised to 0.3.
    EXPECT_NEAR (duckedWet (manualCase.wet, 0.5f), 0.52f, 1.0e-6f);
    EXPECT_EQ (manualCase.width, 0.3f);
}
