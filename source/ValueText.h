#pragma once

#include <juce_core/juce_core.h>

// The text of a parameter value inside the saved state, in both directions.
// Writing ignores the user's locale and always gives the same characters for
// the same number, so two saves of one state are byte for byte equal.

// The number text of a value: shortest form of a 16-significant-digit print,
// scientific for very large and very small magnitudes.
juce::String formatValueText (double value);

// Reads a value text the way a saved state holds it: leading blanks, an
// optional sign, a decimal number or "inf"/"nan" in any case; text without a
// number at its start reads as 0. An exponent of any length reads without
// overflow; the result is correctly rounded, then narrowed to float.
float readValueText (const juce::String& text);
