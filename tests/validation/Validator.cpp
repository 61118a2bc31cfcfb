/*
 * Shared machinery for the validation steps: loading and priming the built plug-in, recording
 * failures from any thread, and running single processing calls under a heap-call guard followed
 * by output checks. Steps call process or processBypassed; both funnel into afterProcessing and
 * checkSamples. Every fail increments one atomic counter, while printing is capped and serialised
 * by a lock. Two static helpers read and rewrite the plug-in's own part of the host's XML state,
 * so steps can compare or swap it without the host's wrapper data.
 */
#include "Validator.h"

#include "PluginHost.h"
#include "RealtimeGuard.h"

#include <cmath>
#include <cstdio>

// rounds below one are clamped, so a rounds argument of 0 or -3 still runs every step once.
Validator::Validator (juce::int64 seed, int rounds) : rng (seed), roundCount (std::max (1, rounds)) {}

std::unique_ptr<juce::AudioPluginInstance> Validator::open (double sampleRate, int blockSize)
{
    juce::String error;
    auto plugin = PluginHost::load (PluginHost::builtBundle(), sampleRate, blockSize, error);

    // A load failure is recorded rather than thrown; callers check for nullptr and skip their
    // step.
    if (plugin == nullptr)
        fail ("the plug-in did not load: " + error);
    else
        primeProcessing (*plugin);

    return plugin;
}

// The host's and the client's channel lists grow on an instance's first
// call; the steps count heap calls from the second call on.
void Validator::primeProcessing (juce::AudioPluginInstance& plugin)
{
    plugin.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin.processBlock (buffer, midi);
    plugin.releaseResources();
}

void Validator::beginStep (const juce::String& name)
{
    step = name;
    std::printf ("  %s\n", name.toRawUTF8());
    std::fflush (stdout);
}

void Validator::fail (const juce::String& what)
{
    // Counted before the lock is taken, so failures() stays exact even when printing is capped.
    ++failureCount;
    const juce::ScopedLock lock (printLock);

    // Only the first 60 failures are printed; the 61st prints a single notice, and later ones are
    // counted silently.
    if (++printed <= 60)
        std::printf ("FAIL [%s] %s\n", step.toRawUTF8(), what.toRawUTF8());
    else if (printed == 61)
        std::printf ("(further failures not printed)\n");

    std::fflush (stdout);
}

void Validator::process (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& buffer, const juce::String& where,
                         bool countHeapCalls)
{
    juce::MidiBuffer midi;
    long heapCalls = 0;

    {
        // The guard's scope closes before afterProcessing, so heap calls made while building
        // failure strings are not counted against the plug-in.
        RealtimeGuard guard;
        plugin.processBlock (buffer, midi);
        heapCalls = guard.heapCalls();
    }

    afterProcessing (buffer, heapCalls, where, countHeapCalls);
}

void Validator::processBypassed (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& buffer,
                                 const juce::String& where)
{
    juce::MidiBuffer midi;
    long heapCalls = 0;

    {
        RealtimeGuard guard;
        plugin.processBlockBypassed (buffer, midi);
        heapCalls = guard.heapCalls();
    }

    // Bypassed calls always count heap calls, since afterProcessing's flag keeps its default of
    // true here.
    afterProcessing (buffer, heapCalls, where);
}

void Validator::afterProcessing (juce::AudioBuffer<float>& buffer, long heapCalls, const juce::String& where,
                                 bool countHeapCalls)
{
    // Passing false for countHeapCalls skips only the heap check; the sample check still runs.
    if (countHeapCalls && heapCalls > 0)
        fail (where + ": " + juce::String (heapCalls) + " heap calls inside the processing call");

    checkSamples (buffer, where);
}

void Validator::checkSamples (const juce::AudioBuffer<float>& buffer, const juce::String& where)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto* samples = buffer.getReadPointer (channel);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto kind = std::fpclassify (samples[i]);

            // Zero passes, but subnormals are flagged along with NaN and infinity.
            if (kind == FP_NAN || kind == FP_INFINITE || kind == FP_SUBNORMAL)
            {
                fail (where + ": sample " + juce::String (i) + " of channel " + juce::String (channel) + " is "
                      + juce::String (samples[i]));
                // Only the first bad sample of a buffer is reported, so one broken block adds one
                // failure rather than thousands.
                return;
            }
        }
    }
}

void Validator::checkParameters (juce::AudioPluginInstance& plugin, const juce::String& where)
{
    for (auto* parameter : plugin.getParameters())
    {
        const auto value = parameter->getValue();

        // NaN is caught by isfinite, since it would pass both range comparisons.
        if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
            fail (where + ": parameter " + parameter->getName (32) + " holds " + juce::String (value));
    }
}

void Validator::checkSilenceAfterRelease (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize,
                                          const juce::String& where)
{
    // Releasing and then preparing again models a host restarting the plug-in; anything kept
    // across the restart must not reach the output.
    plugin.releaseResources();
    plugin.prepareToPlay (sampleRate, blockSize);

    // The buffer must cover both sides: a plug-in with 2 inputs and 6 outputs gets 6 channels.
    const auto channels = std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, blockSize);

    for (int block = 0; block < 8; ++block)
    {
        buffer.clear();
        process (plugin, buffer, where + ", silence after release");

        // getMagnitude here spans every channel, so any nonzero sample in any channel fails.
        // Checking stops at the first such block of the 8.
        if (buffer.getMagnitude (0, blockSize) != 0.0f)
        {
            fail (where + ": silence in after releaseResources gave "
                  + juce::String (buffer.getMagnitude (0, blockSize)) + " out in block " + juce::String (block));
            return;
        }
    }
}

void Validator::randomiseParameters (juce::AudioPluginInstance& plugin, juce::Random& random)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter != plugin.getBypassParameter())
            parameter->setValueNotifyingHost (random.nextFloat());
}

juce::MemoryBlock Validator::componentState (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;

    // A parse failure or a missing IComponent child gives an empty block.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize())))
        if (auto* element = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (element->getAllSubText());

    return component;
}

juce::MemoryBlock Validator::withComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& component)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));

    // An unreadable host state is replaced by a fresh root that holds only the component part.
    if (xml == nullptr)
        xml = std::make_unique<juce::XmlElement> ("VST3PluginState");

    // Removing the old child first keeps exactly one IComponent element, which componentState
    // looks up by name; the true argument also deletes it.
    if (auto* old = xml->getChildByName ("IComponent"))
        xml->removeChildElement (old, true);

    xml->createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

