#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <thread>

// Plays the looping test signal through a prepared plug-in on a thread of its
// own, block by block at about real time, as a host's audio thread does while
// the user looks at the editor.
class LoopingPlayback
{
public:
    LoopingPlayback (juce::AudioProcessor& plugin, double sampleRate, int blockSize);
    ~LoopingPlayback();

    LoopingPlayback (const LoopingPlayback&) = delete;
    LoopingPlayback& operator= (const LoopingPlayback&) = delete;

    int blocksProcessed() const noexcept { return blocks.load(); }

private:
    void run();

    juce::AudioProcessor& plugin;
    const double sampleRate;
    const int blockSize;
    const juce::AudioBuffer<float> input;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};
