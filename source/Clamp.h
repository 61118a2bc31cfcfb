#pragma once

// Holds v between lo and hi. Unlike std::clamp, a NaN passes through
// unchanged, which is what the audio path's limits expect.
template <typename T>
constexpr T clampValue (T v, T lo, T hi) noexcept
{
    return v < lo ? lo : (v > hi ? hi : v);
}
