/*
 * Finds the plug-in bundle, either as built or as installed under the user's home .vst3 folder,
 * and turns it into a running instance through JUCE's VST 3 format. load runs describe first, so a
 * missing or empty bundle fails with an error text before any instance is attempted.
 * enableDesktopWindows stands apart and must run before any window opens.
 */
#include "PluginHost.h"

namespace PluginHost
{
juce::File builtBundle()
{
    return juce::File (TOVALEN_BUILT_BUNDLE);
}

juce::File installedBundle()
{
    // Only the file name comes from the built bundle, so the installed copy is looked for under
    // .vst3 with the build's name.
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".vst3")
        .getChildFile (builtBundle().getFileName());
}

bool describe (const juce::File& bundle, juce::PluginDescription& description, juce::String& error)
{
    if (! bundle.exists())
    {
        error = "no plug-in bundle at " + bundle.getFullPathName();
        return false;
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle.getFullPathName());

    if (found.isEmpty())
    {
        error = "the bundle " + bundle.getFullPathName() + " holds no VST 3 plug-in";
        return false;
    }

    // Only the first type found is kept; a bundle holding several always loads the first.
    description = *found.getFirst();
    return true;
}

void enableDesktopWindows()
{
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    // Queried only after the factory is set, so that X is opened with it already in place.
    juce::Desktop::getInstance().getDisplays();
}

std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& bundle, double sampleRate, int blockSize,
                                                 juce::String& error)
{
    juce::PluginDescription description;

    if (! describe (bundle, description, error))
        return nullptr;

    juce::VST3PluginFormat format;
    return format.createInstanceFromDescription (description, sampleRate, blockSize, error);
}
} // namespace PluginHost
