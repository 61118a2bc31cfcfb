// Loads the plug-in bundle through JUCE's VST 3 hosting, prints what a host
// sees and renders a short built-in test signal through it.
//
//   tovalen-host [path/to/TovalenHalvane.vst3]

#include "PluginHost.h"
#include "TestSignal.h"

#include <cstdio>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void print (const juce::String& text)
{
    std::printf ("%s\n", text.toRawUTF8());
}

juce::String decibels (float level)
{
    // Silence is floored at -120, so zero reads as -120.0 dBFS, shown with one decimal place.
    return juce::String (juce::Decibels::gainToDecibels (level, -120.0f), 1) + " dBFS";
}

void printBuses (juce::AudioProcessor& plugin)
{
    for (const auto isInput : { true, false })
    {
        for (int i = 0; i < plugin.getBusCount (isInput); ++i)
        {
            const auto* bus = plugin.getBus (isInput, i);
            print (juce::String (isInput ? "  input bus  " : "  output bus ") + "\"" + bus->getName() + "\": "
                   + bus->getCurrentLayout().getDescription());
        }
    }
}

void printParameters (juce::AudioProcessor& plugin)
{
    for (auto* parameter : plugin.getParameters())
    {
        const auto defaultValue = parameter->getDefaultValue();
        // Names are cut at 64 characters and padded to 8 so the default columns line up; the
        // default is shown as the parameter's own text for that value.
        print ("  " + parameter->getName (64).paddedRight (' ', 8) + " default "
               + parameter->getText (defaultValue, 32) + " " + parameter->getLabel());
    }
}

int run (const juce::File& bundle)
{
    juce::String error;
    juce::PluginDescription description;

    // Reads the description first and loads only if that succeeds; either failure prints the error
    // and exits with 1.
    if (! PluginHost::describe (bundle, description, error))
    {
        print ("error: " + error);
        return 1;
    }

    auto plugin = PluginHost::load (bundle, sampleRate, blockSize, error);

    if (plugin == nullptr)
    {
        print ("error: " + error);
        return 1;
    }

    print ("loaded   " + bundle.getFullPathName());
    print ("name     " + description.name);
    print ("vendor   " + description.manufacturerName);
    print ("version  " + description.version);
    print ("category " + description.category);
    print ("buses");
    printBuses (*plugin);
    print ("parameters");
    printParameters (*plugin);

    constexpr double burstSeconds = 0.5;
    constexpr double totalSeconds = 2.5;
    const auto input = TestSignal::make (2, sampleRate, burstSeconds, totalSeconds);
    // A copy processed in place, so input stays untouched for the comparison below.
    auto output = input;

    // Two inputs and two outputs at the rate and block size used below, set before prepareToPlay.
    plugin->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    plugin->prepareToPlay (sampleRate, blockSize);

    juce::MidiBuffer midi;

    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        // 2.5 s is 120000 frames: 234 full blocks of 512 and a last one of 192.
        const auto length = std::min (blockSize, output.getNumSamples() - start);
        // A view into output, so processBlock writes its result in place.
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, length);
        plugin->processBlock (block, midi);
    }

    plugin->releaseResources();

    print ("rendered " + juce::String (totalSeconds, 1) + " s of a 440 Hz burst at "
           + juce::String (sampleRate / 1000.0, 1) + " kHz in blocks of " + juce::String (blockSize));
    print ("  window         input          output");

    constexpr double windowSeconds = 0.25;
    // 12000 frames per window gives ten windows over 2.5 s; a partial window at the end would be
    // skipped.
    const auto windowSamples = static_cast<int> (windowSeconds * sampleRate);

    for (int start = 0; start + windowSamples <= output.getNumSamples(); start += windowSamples)
    {
        const auto from = start / sampleRate;
        print ("  " + juce::String (from, 2) + "-" + juce::String (from + windowSeconds, 2) + " s  "
               + decibels (TestSignal::rms (input, start, windowSamples)).paddedRight (' ', 14) + " "
               + decibels (TestSignal::rms (output, start, windowSamples)));
    }

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;

    // A relative path resolves against the working directory; without an argument the installed
    // bundle is used.
    const auto bundle = argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                 : PluginHost::installedBundle();
    return run (bundle);
}
