/*
 * Drives host automation in two steps against one prepared instance. First, the test thread sets
 * the first five parameters before each 32-frame slice of a 512-frame block and processes that
 * slice. Then an AutomationThread moves them, notifying the host, while the test thread processes
 * whole blocks. Parameter checks run periodically and again at the end, followed by a silence
 * check after release.
 */
#include "BackgroundWork.h"

// Host automation of all five parameters on every 32-frame sub-block, from
// the audio thread itself and from another thread while blocks run.
void validateAutomation (Validator& v)
{
    auto plugin = v.open (48000.0, 512);

    if (plugin == nullptr)
        return;

    plugin->prepareToPlay (48000.0, 512);
    const auto& parameters = plugin->getParameters();

    v.beginStep ("automation on every 32-frame sub-block");
    {
        juce::AudioBuffer<float> buffer (2, 512);

        for (int block = 0; block < 400 * v.rounds(); ++block)
        {
            // Loudness alternates every ten blocks: blocks 0 to 9 at 0.8, blocks 10 to 19 at 0.01,
            // and so on.
            fillNoise (buffer, v.random(), block % 20 < 10 ? 0.8f : 0.01f);

            for (int start = 0; start < buffer.getNumSamples(); start += 32)
            {
                // Indexes parameters 0 to 4 directly, so the instance must expose at least five
                // parameters.
                for (int i = 0; i < 5; ++i)
                    parameters[i]->setValue (v.random().nextFloat());

                // The slice shares the block's channel memory at offset start, so 512 / 32 gives
                // 16 slices per block, each processed in place.
                juce::AudioBuffer<float> sub (buffer.getArrayOfWritePointers(), 2, start, 32);
                v.process (*plugin, sub, "block " + juce::String (block) + " at " + juce::String (start));
            }

            // Runs on every 50th block, block 0 included.
            if (block % 50 == 0)
                v.checkParameters (*plugin, "block " + juce::String (block));
        }
    }

    v.beginStep ("automation from another thread while blocks run");
    {
        // The thread starts in its constructor and is joined when this scope ends, so it runs
        // exactly while the blocks below are processed.
        AutomationThread automation (*plugin, v.random().nextInt64());
        juce::AudioBuffer<float> buffer (2, 512);

        for (int block = 0; block < 400 * v.rounds(); ++block)
        {
            fillNoise (buffer, v.random(), 0.5f);
            v.process (*plugin, buffer, "block " + juce::String (block));
        }
    }

    v.checkParameters (*plugin, "after automation");
    v.checkSilenceAfterRelease (*plugin, 48000.0, 512, "after automation");
    plugin->releaseResources();
}
