#pragma once

// Holds v between lo and hi. A NaN lies in no range and is held at lo, so no
// control value that reaches the audio path can be NaN.
template <typename T>
constexpr T clampValue (T v, T lo, T hi) noexcept
{
    return v >= lo ? (v > hi ? hi : v) : lo;
}
