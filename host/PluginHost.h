#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loading the plug-in as a host does: through JUCE's VST 3 hosting, from the
// bundle on disk.
namespace PluginHost
{
// The bundle this build produced.
juce::File builtBundle();

// The bundle as the demo installs it for the current user.
juce::File installedBundle();

// Scans the bundle; false with an error text when it holds no plug-in.
bool describe (const juce::File& bundle, juce::PluginDescription& description, juce::String& error);

// A new instance of the bundle's plug-in, or null with an error text.
std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& bundle, double sampleRate, int blockSize,
                                                 juce::String& error);
} // namespace PluginHost
