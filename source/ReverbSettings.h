#pragma once

// The five parameter values as one block reads them, in their own units.
struct ParameterValues
{
    float wet = 0.0f;
    float decay = 0.0f;
    float width = 0.0f;
    float autoMode = 0.0f;
    float mode = 0.0f;
};

// What the reverb is asked for in one block, before the duck.
struct ReverbSettings
{
    float wet = 0.0f;
    float decay = 0.0f;
    float width = 0.0f;
};

// Manual mode takes the knobs; automatic mode derives wet and decay from the
// mode, the input level and a transient test, and width from the channel
// count. Wet and width are held within their limits either way.
ReverbSettings chooseReverbSettings (const ParameterValues& values, float level, float peak, int numChannels) noexcept;

// How far the duck should go for an input level: 0 up to 0.08, 1 from 0.58.
float duckTarget (float level) noexcept;

// The wet amount lowered by a duck of 0 (none) to 1 (full).
float duckedWet (float wet, float duck) noexcept;
