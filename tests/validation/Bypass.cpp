/*
 * Checks the host-visible bypass. passesDry processes one 512-frame noise block through either the
 * normal or the bypassed call and compares every sample of both channels with a copy of the input.
 * validateBypass switches bypass on and off through the bypass parameter and through the bypassed
 * call. It expects identical output while bypassed and some change while active. It then saves
 * state with bypass on and off and restores it into a fresh instance whose bypass was first set
 * the opposite way.
 */
#include "Validator.h"

namespace
{
// Processes noise and reports whether the output was exactly the input.
bool passesDry (Validator& v, juce::AudioPluginInstance& plugin, bool viaBypassedCall, const juce::String& where)
{
    juce::AudioBuffer<float> buffer (2, 512);
    fillNoise (buffer, v.random(), 0.5f);
    // The copy is taken before processing because processing overwrites buffer in place.
    juce::AudioBuffer<float> input (buffer);

    if (viaBypassedCall)
        v.processBypassed (plugin, buffer, where);
    else
        v.process (plugin, buffer, where);

    // Exact float equality: any change at all, even a rounding difference, counts as not dry.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (buffer.getSample (channel, i) != input.getSample (channel, i))
                return false;

    return true;
}
} // namespace

// The host's bypass switched on and off, through its parameter and through
// the host's bypassed call, and kept across save and restore.
void validateBypass (Validator& v)
{
    auto plugin = v.open (48000.0, 512);

    if (plugin == nullptr)
        return;

    auto* bypass = plugin->getBypassParameter();

    if (bypass == nullptr)
    {
        v.fail ("the host finds no bypass parameter");
        return;
    }

    plugin->prepareToPlay (48000.0, 512);

    v.beginStep ("bypass on and off");

    for (int round = 0; round < 3 * v.rounds(); ++round)
    {
        bypass->setValueNotifyingHost (1.0f);

        for (int block = 0; block < 4; ++block)
            v.expect (passesDry (v, *plugin, false, "bypass on"), "bypass on, block " + juce::String (block) + ": the output is not the input");

        bypass->setValueNotifyingHost (0.0f);
        // One differing block among the four is enough to count as running.
        bool changed = false;

        for (int block = 0; block < 4; ++block)
            changed = ! passesDry (v, *plugin, false, "bypass off") || changed;

        v.expect (changed, "bypass off: the reverb does not run");

        for (int block = 0; block < 4; ++block)
            v.expect (passesDry (v, *plugin, true, "bypassed call"),
                      "the host's bypassed call, block " + juce::String (block) + ": the output is not the input");

        changed = false;

        for (int block = 0; block < 4; ++block)
            changed = ! passesDry (v, *plugin, false, "after the bypassed call") || changed;

        v.expect (changed, "after the host's bypassed call the reverb does not run again");
    }

    v.beginStep ("bypass kept across save and restore");

    for (const auto on : { true, false })
    {
        bypass->setValueNotifyingHost (on ? 1.0f : 0.0f);
        juce::AudioBuffer<float> buffer (2, 512);
        fillNoise (buffer, v.random(), 0.5f);
        v.process (*plugin, buffer, "before saving");

        juce::MemoryBlock state;
        plugin->getStateInformation (state);

        auto restored = v.open (48000.0, 512);

        if (restored == nullptr)
            return;

        // Setting the fresh instance's bypass to the opposite value first means the expected value
        // can only come from the restored state.
        restored->getBypassParameter()->setValueNotifyingHost (on ? 0.0f : 1.0f);
        restored->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        restored->prepareToPlay (48000.0, 512);

        // A value of 0.5 or more is read as on.
        v.expect ((restored->getBypassParameter()->getValue() >= 0.5f) == on,
                  juce::String ("bypass ") + (on ? "on" : "off") + " came back as "
                      + juce::String (restored->getBypassParameter()->getValue()));

        // Only the on case checks the audio; the off case is checked by value alone.
        if (on)
            v.expect (passesDry (v, *restored, false, "restored bypass"), "a restored bypass does not pass the input dry");

        v.checkParameters (*restored, "after restoring the bypass");
    }

    // Leaves bypass off so the closing silence check runs with the effect active.
    bypass->setValueNotifyingHost (0.0f);
    v.checkSilenceAfterRelease (*plugin, 48000.0, 512, "after bypass");
    plugin->releaseResources();
}
