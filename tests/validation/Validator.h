#pragma once

#include "EditorWindow.h"
#include "Noise.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

// What every validation step shares: a way to open the plug-in, a seeded
// source of randomness, and the checks that run after each step. A failed
// check is counted and printed; the run goes on, so one run shows every fault.
class Validator
{
public:
    Validator (juce::int64 seed, int rounds);

    std::unique_ptr<juce::AudioPluginInstance> open (double sampleRate, int blockSize);

    juce::Random& random() noexcept { return rng; }
    int rounds() const noexcept { return roundCount; }

    // Records a failure for the step now running (any thread).
    void fail (const juce::String& what);
    void expect (bool condition, const juce::String& what)
    {
        if (! condition)
            fail (what);
    }
    int failures() const noexcept { return failureCount.load(); }

    void beginStep (const juce::String& name);

    // One processing call, counted for heap calls on this thread, then the
    // output checked: no NaN, infinity or subnormal sample. Through the host
    // no heap call at all may happen inside the call. Locks are not counted
    // here: the framework's VST 3 client takes the processor's callback lock
    // and the parameters' listener locks; the plug-in's processBlock alone is
    // held to zero locks by the in-process real-time tests. While an editor
    // is open, the framework's parameter attachments hand each host change to
    // the message thread from inside the call, through its message queue,
    // which allocates; steps with an open editor pass false.
    void process (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& buffer, const juce::String& where,
                  bool countHeapCalls = true);
    void processBypassed (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& buffer,
                          const juce::String& where);

    void checkSamples (const juce::AudioBuffer<float>& buffer, const juce::String& where);

    // Every host parameter finite and within 0..1.
    void checkParameters (juce::AudioPluginInstance& plugin, const juce::String& where);

    // Releases, prepares again, and checks that silence in gives silence out.
    void checkSilenceAfterRelease (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize,
                                   const juce::String& where);

    // Sets every parameter but the bypass to a random value.
    void randomiseParameters (juce::AudioPluginInstance& plugin, juce::Random& random);

    // The plug-in's own part of the host's saved state, and the host state
    // with that part replaced.
    static juce::MemoryBlock componentState (const juce::MemoryBlock& hostState);
    static juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& component);

private:
    void afterProcessing (juce::AudioBuffer<float>& buffer, long heapCalls, const juce::String& where,
                          bool countHeapCalls = true);
    void primeProcessing (juce::AudioPluginInstance& plugin);

    juce::Random rng;
    int roundCount;
    std::atomic<int> failureCount { 0 };
    juce::String step;
    juce::CriticalSection printLock;
    int printed = 0;
};

// The steps, each in its own file.
void validateOpening (Validator&);
void validateProcessing (Validator&);
void validateBypass (Validator&);
void validateAutomation (Validator&);
void validateThreads (Validator&);
void validateEditor (Validator&);
void validateState (Validator&);
void validateValueText (Validator&);
