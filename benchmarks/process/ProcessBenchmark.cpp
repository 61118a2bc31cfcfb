// Cost of the processor's processBlock beside the bare framework reverb on
// the same stereo input at 48 kHz, in ns per stereo frame, for several block
// sizes. Both run interleaved round by round and the median round counts, so
// a noisy machine moves both alike.
//
//   process_benchmark [rounds]

#include "PluginProcessor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int framesPerRound = 48000;

using Clock = std::chrono::steady_clock;

juce::AudioBuffer<float> noise (int numSamples)
{
    // Seed 1 makes the input the same on every run; each channel alternates 12000 loud samples
    // (amplitude up to 0.4) with 12000 quiet ones (up to 0.025), a quarter second each at 48 kHz.
    juce::Random random (1);
    juce::AudioBuffer<float> buffer (2, numSamples);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, (random.nextFloat() - 0.5f) * (i % 24000 < 12000 ? 0.8f : 0.05f));

    return buffer;
}

template <typename ProcessBlock>
double nanosecondsPerFrame (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& work, int blockSize,
                            ProcessBlock&& processBlock)
{
    // Each round starts from the same input, since processing writes into work in place.
    work.makeCopyOf (input, true);
    const auto start = Clock::now();

    for (int offset = 0; offset + blockSize <= framesPerRound; offset += blockSize)
    {
        // A view of these frames of work, not a copy, so processing writes straight back into
        // work.
        juce::AudioBuffer<float> block (work.getArrayOfWritePointers(), 2, offset, blockSize);
        processBlock (block);
    }

    const auto elapsed = std::chrono::duration<double, std::nano> (Clock::now() - start).count();
    // Only whole blocks run: with 2048-frame blocks that is 23 blocks or 47104 frames, and the
    // last 896 frames are neither processed nor counted.
    return elapsed / (framesPerRound / blockSize * blockSize);
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    // The middle element for an odd count and the upper of the two middles for an even one; the
    // default 41 rounds gives index 20.
    return values[values.size() / 2];
}

void run (int blockSize, bool automatic, int rounds, const juce::AudioBuffer<float>& input)
{
    // A fresh processor and reverb for each mode and block size, kept across all rounds of that
    // pair.
    TovalenHalvaneAudioProcessor processor;
    processor.parameters.getParameter ("AUTO")->setValueNotifyingHost (automatic ? 1.0f : 0.0f);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::Reverb reverb;
    reverb.setSampleRate (sampleRate);
    juce::Reverb::Parameters start;
    start.wetLevel = 0.3f;
    start.dryLevel = 0.7f;
    reverb.setParameters (start);

    juce::AudioBuffer<float> work (2, framesPerRound);
    juce::MidiBuffer midi;
    std::vector<double> processorCosts, reverbCosts;

    for (int round = 0; round < rounds; ++round)
    {
        processorCosts.push_back (nanosecondsPerFrame (input, work, blockSize,
                                                       [&] (juce::AudioBuffer<float>& block) { processor.processBlock (block, midi); }));
        reverbCosts.push_back (nanosecondsPerFrame (input, work, blockSize, [&] (juce::AudioBuffer<float>& block) {
            reverb.processStereo (block.getWritePointer (0), block.getWritePointer (1), block.getNumSamples());
        }));
    }

    const auto processorCost = median (processorCosts);
    const auto reverbCost = median (reverbCosts);
    // A ratio above 1 means processBlock costs more per frame than the bare reverb.
    std::printf ("%-9s %6d %14.2f %14.2f %8.3f\n", automatic ? "automatic" : "manual", blockSize, processorCost,
                 reverbCost, processorCost / reverbCost);
}
} // namespace

int main (int argc, char* argv[])
{
    // At least one round; atoi returns 0 for a non-numeric argument, which also gives 1 round.
    const auto rounds = argc > 1 ? std::max (1, std::atoi (argv[1])) : 41;
    const auto input = noise (framesPerRound);

    std::printf ("processBlock vs bare juce::Reverb, stereo, 48 kHz, median of %d rounds of 1 s\n", rounds);
    std::printf ("%-9s %6s %14s %14s %8s\n", "mode", "block", "processBlock", "juce::Reverb", "ratio");
    std::printf ("%-9s %6s %14s %14s %8s\n", "", "frames", "ns/frame", "ns/frame", "");

    for (const auto automatic : { false, true })
        for (const auto blockSize : { 32, 64, 512, 2048 })
            run (blockSize, automatic, rounds, input);

    return 0;
}
