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

// JUCE installs its X error handlers, and turns on Xlib's thread support,
// only in a JUCE application of its own. A host program that opens windows
// calls this before X is first opened; without the handlers, a harmless X
// error (a window-manager atom missing on a bare X server) ends the process.
void enableDesktopWindows();

// A new instance of the bundle's plug-in, or null with an error text.
std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& bundle, double sampleRate, int blockSize,
                                                 juce::String& error);
} // namespace PluginHost
