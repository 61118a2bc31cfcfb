#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Brings a restored target value onto a parameter's grid and into its range,
// in the parameter's own units. A NaN target has no place on any grid; it is
// for the caller to replace it before asking.
float bringOntoGrid (const juce::RangedAudioParameter& parameter, float target);
