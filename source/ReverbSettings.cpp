/*
 * Turns one block's parameter values and input measurements into reverb settings, plus the duck's
 * target and its effect on wet. These are pure functions of their arguments and hold no state.
 */
#include "ReverbSettings.h"

#include "Clamp.h"

namespace
{
bool isAutomatic (float autoValue) noexcept { return autoValue > 0.5f; }

// The mode's base wet and decay; the value is truncated toward zero, and
// anything but 0 or 1 (out of range or NaN included) counts as "Tail".
ReverbSettings baseForMode (float mode) noexcept
{
    if (mode > -1.0f && mode < 1.0f)
        return { 0.25f, 0.8f, 0.0f };

    if (mode >= 1.0f && mode < 2.0f)
        return { 0.4f, 2.2f, 0.0f };

    return { 0.55f, 4.5f, 0.0f };
}

// For example, mode 1 with level 0.1 and peak 0.3 gives wet 0.4 × 1.2 = 0.48, decay 2.2 × 1.3 ×
// 0.75 = 2.145 and, for stereo, width 0.9.
ReverbSettings automaticSettings (float mode, float level, float peak, int numChannels) noexcept
{
    auto settings = baseForMode (mode);

    if (level > 0.3f)
    {
        settings.wet *= 0.65f;
        settings.decay *= 0.7f;
    }
    else if (level < 0.12f)
    {
        settings.wet *= 1.2f;
        settings.decay *= 1.3f;
    }

    // At a level of 0, any positive peak counts as a transient.
    const float transientThreshold = 2.5f * level;

    if (peak > transientThreshold)
        settings.decay *= 0.75f;

    settings.width = numChannels == 1 ? 0.7f : 0.9f;
    return settings;
}
} // namespace

ReverbSettings chooseReverbSettings (const ParameterValues& values, float level, float peak, int numChannels) noexcept
{
    auto settings = isAutomatic (values.autoMode)
                        ? automaticSettings (values.mode, level, peak, numChannels)
                        : ReverbSettings { values.wet, values.decay, values.width };

    settings.wet = clampValue (settings.wet, 0.05f, 0.8f);
    settings.width = clampValue (settings.width, 0.3f, 1.0f);
    return settings;
}

float duckTarget (float level) noexcept
{
    return clampValue (2.0f * (level - 0.08f), 0.0f, 1.0f);
}

float duckedWet (float wet, float duck) noexcept
{
    // A full duck keeps 30% of the wet amount.
    return wet * (1.0f - 0.7f * duck);
}
