/*
 * Opens the plug-in through the validator and checks what the host sees of it: open times cold
 * then warm, the parameter count, a bypass parameter, zero latency and a five-second tail at each
 * rate, at most one program, and an editor window created and closed twice. Each open that yields
 * nothing ends the function early. It finishes by preparing again and running the silence check
 * after release.
 */
#include "MessageLoop.h"
#include "Validator.h"

#include <cmath>

// Opening the plug-in cold and warm, what it tells the host, its programs,
// and its editor made twice.
void validateOpening (Validator& v)
{
    v.beginStep ("open cold and warm");

    // Open times are only printed; the check after each open is on the parameters. Each instance
    // is dropped at the end of its iteration.
    for (const auto* kind : { "cold", "warm" })
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        auto plugin = v.open (48000.0, 512);
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

        if (plugin == nullptr)
            return;

        std::printf ("    %s open: %.1f ms\n", kind, elapsed);
        v.checkParameters (*plugin, juce::String (kind) + " open");
    }

    auto plugin = v.open (48000.0, 512);

    if (plugin == nullptr)
        return;

    v.beginStep ("info: latency, tail, parameters");
    // Exactly six parameters must be visible to the host.
    v.expect (plugin->getParameters().size() == 6,
              "the host sees " + juce::String (plugin->getParameters().size()) + " parameters, not six");
    v.expect (plugin->getBypassParameter() != nullptr, "the host finds no bypass parameter");

    for (const auto rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 })
    {
        plugin->prepareToPlay (rate, 512);
        v.expect (plugin->getLatencySamples() == 0,
                  "latency " + juce::String (plugin->getLatencySamples()) + " at " + juce::String (rate));

        // The tail is compared in whole samples at each rate, for example 5 s at 44100 Hz must
        // round to 220500.
        const auto tailSamples = std::llround (plugin->getTailLengthSeconds() * rate);
        v.expect (tailSamples == std::llround (5.0 * rate),
                  "tail of " + juce::String (tailSamples) + " samples at " + juce::String (rate) + " Hz");
        plugin->releaseResources();
    }

    v.beginStep ("programs");
    v.expect (plugin->getNumPrograms() <= 1, "the host sees " + juce::String (plugin->getNumPrograms()) + " programs");

    // Indices from -1 to 3 include ones outside any single program; the parameter check afterwards
    // looks for side effects.
    for (int index = -1; index < 4; ++index)
    {
        plugin->setCurrentProgram (index);
        plugin->getProgramName (index);
        plugin->changeProgramName (index, "renamed");
    }

    // After being asked for indices -1 to 3, the current program must still be 0 or below.
    v.expect (plugin->getCurrentProgram() <= 0, "current program " + juce::String (plugin->getCurrentProgram()));
    v.checkParameters (*plugin, "after program calls");

    v.beginStep ("editor created twice");

    for (int i = 0; i < 2; ++i)
    {
        EditorWindow window (*plugin);
        v.expect (window.isOpen(), "the plug-in gave no editor the " + juce::String (i == 0 ? "first" : "second") + " time");
        MessageLoop::runUntil ([] { return false; }, 150);
    }

    // Both windows have gone out of scope here, so no editor may remain active.
    v.expect (plugin->getActiveEditor() == nullptr, "an editor is still active after it was closed");
    plugin->prepareToPlay (48000.0, 512);
    v.checkSilenceAfterRelease (*plugin, 48000.0, 512, "after the editor");
}
