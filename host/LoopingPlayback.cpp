/*
 * Starts its playback thread in the constructor and stops it in the destructor by clearing running
 * and joining.
 */
#include "LoopingPlayback.h"

#include "TestSignal.h"

LoopingPlayback::LoopingPlayback (juce::AudioProcessor& p, double rate, int size)
    : plugin (p),
      sampleRate (rate),
      blockSize (size),
      input (TestSignal::make (2, rate, 0.5, 1.0)),
      thread ([this] { run(); })
{
}

LoopingPlayback::~LoopingPlayback()
{
    running = false;
    thread.join();
}

void LoopingPlayback::run()
{
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    // 512 frames at 48 kHz gives 10666 microseconds.
    const auto period = std::chrono::microseconds (static_cast<int> (1.0e6 * blockSize / sampleRate));
    auto next = std::chrono::steady_clock::now();
    int position = 0;

    while (running.load())
    {
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input, channel, position, blockSize);

        // Wraps before the last whole block, so every copy reads blockSize samples inside the
        // input.
        position = (position + blockSize) % (input.getNumSamples() - blockSize);
        plugin.processBlock (block, midi);
        ++blocks;

        // Sleeping to an absolute deadline keeps lateness from adding up.
        next += period;
        std::this_thread::sleep_until (next);
    }
}
