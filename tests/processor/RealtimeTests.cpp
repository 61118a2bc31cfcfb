/*
 * Checks that audio processing neither touches the heap nor takes locks. A RealtimeGuard counts
 * heap calls and lock acquisitions made while it is alive. The first test proves it sees both. The
 * second wraps each processBlock call in a fresh guard, across manual and automatic modes, all
 * three MODE values, several channel counts and loud and quiet input.
 */
#include "Noise.h"
#include "PluginProcessor.h"
#include "RealtimeGuard.h"

#include <gtest/gtest.h>

#include <mutex>

TEST (RealtimeGuard, SeesHeapCallsAndLocks)
{
    long heapCalls = 0;
    long locks = 0;
    std::mutex mutex;

    {
        RealtimeGuard guard;
        ::operator delete (::operator new (64));
        heapCalls = guard.heapCalls();

        const std::lock_guard<std::mutex> lock (mutex);
        // Read while the lock_guard still holds the mutex, so the single acquisition is already
        // counted.
        locks = guard.locks();
    }

    EXPECT_EQ (heapCalls, 2);

    if (RealtimeGuard::countsLocks())
        EXPECT_EQ (locks, 1);
}

TEST (Realtime, ProcessBlockNeitherAllocatesNorLocksInEitherMode)
{
    TovalenHalvaneAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::AudioBuffer<float> mono (1, 512);
    juce::AudioBuffer<float> three (3, 512);
    juce::MidiBuffer midi;
    juce::Random random (5);
    auto* autoParameter = processor.parameters.getParameter ("AUTO");
    auto* modeParameter = processor.parameters.getParameter ("MODE");

    for (const auto automatic : { 0.0f, 1.0f })
    {
        autoParameter->setValueNotifyingHost (automatic);

        for (int block = 0; block < 2000; ++block)
        {
            // Blocks 0, 100, 200, 300 and so on give block % 3 of 0, 1, 2, 0, so MODE cycles
            // through normalised 0, 0.5 and 1.
            if (block % 100 == 0)
                modeParameter->setValueNotifyingHost (static_cast<float> (block % 3) / 2.0f);

            // Every seventh block is mono, and every eleventh block that is not a multiple of 7
            // has three channels. Block 77 therefore goes to mono.
            auto& target = block % 7 == 0 ? mono : (block % 11 == 0 ? three : buffer);

            // Alternates 25-block stretches of loud and quiet noise, so level-dependent paths are
            // reached in automatic mode.
            fillNoise (target, random, block % 50 < 25 ? 0.75f : 0.005f);

            // Created after the buffer is filled, so only processBlock's own calls are counted.
            RealtimeGuard guard;
            processor.processBlock (target, midi);
            ASSERT_EQ (guard.heapCalls(), 0) << "block " << block << " in " << (automatic > 0.5f ? "automatic" : "manual") << " mode";
            ASSERT_EQ (guard.locks(), 0) << "block " << block;
        }
    }
}
