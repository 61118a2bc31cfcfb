#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Makes a restored tree the value-tree state's tree and brings every
// parameter in line with it: an entry (any child whose "id" names the
// parameter, the last one if several do) sets its value brought onto the
// parameter's grid, a parameter without an entry gets one and its default.
// Only a parameter whose value really changes is set, and so reported to the
// host. Value texts that still describe the parameter's value are kept as
// they were read, as is everything the tree holds that names no parameter.
// The whole restore holds the state's lock, as the state's own flush does.
void restoreState (juce::AudioProcessorValueTreeState& state, juce::ValueTree restored);
