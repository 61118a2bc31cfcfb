// How many stereo instances of the plug-in one core carries: loads N
// instances of the built bundle through the project's VST 3 host and
// processes them block by block at 48 kHz in blocks of 256 frames, as a
// host's audio thread does, then prints the CPU time per instance per second
// of audio and the instance count that fits one core. The same figures for as
// many bare juce::Reverb instances, each with its own delay lines, stand
// beside them: the floor that the framework's reverb sets, cache effects
// included.
//
//   tovalen-scale [instances] [seconds of audio]     (default 64 and 10)

#include "Noise.h"
#include "PluginHost.h"

#include <cstdio>
#include <ctime>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) * 1.0e-9;
}

// One pass of the given audio through every instance, block by block; the
// CPU time it took on this thread.
template <typename Instances, typename Process>
double render (Instances& instances, const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& block,
               Process process)
{
    const auto start = threadCpuSeconds();

    for (int position = 0; position + blockSize <= input.getNumSamples(); position += blockSize)
    {
        for (auto* instance : instances)
        {
            block.copyFrom (0, 0, input, 0, position, blockSize);
            block.copyFrom (1, 0, input, 1, position, blockSize);
            process (*instance, block);
        }
    }

    return threadCpuSeconds() - start;
}

// The seconds of audio that render passes through each instance: whole
// blocks only.
double renderedSeconds (const juce::AudioBuffer<float>& input)
{
    return static_cast<double> (input.getNumSamples() / blockSize * blockSize) / sampleRate;
}

// A warm-up pass over the first half second, then the measured pass; the CPU
// time per instance per second of audio.
template <typename Instances, typename Process>
double measure (Instances& instances, juce::AudioBuffer<float>& input, Process process)
{
    juce::AudioBuffer<float> block (2, blockSize);
    juce::AudioBuffer<float> warmUp (input.getArrayOfWritePointers(), 2, 0, static_cast<int> (sampleRate / 2));
    render (instances, warmUp, block, process);
    const auto cpu = render (instances, input, block, process);

    return cpu / (instances.size() * renderedSeconds (input));
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;

    const auto count = argc > 1 ? std::max (1, juce::String (argv[1]).getIntValue()) : 64;
    const auto seconds = argc > 2 ? std::max (1.0, juce::String (argv[2]).getDoubleValue()) : 10.0;

    juce::OwnedArray<juce::AudioPluginInstance> instances;
    juce::String error;

    for (int i = 0; i < count; ++i)
    {
        auto instance = PluginHost::load (PluginHost::builtBundle(), sampleRate, blockSize, error);

        if (instance == nullptr)
        {
            std::printf ("error: %s\n", error.toRawUTF8());
            return 1;
        }

        instance->setPlayConfigDetails (2, 2, sampleRate, blockSize);
        instance->prepareToPlay (sampleRate, blockSize);
        instances.add (instance.release());
    }

    // Noise at a level that keeps the input analysis, the duck and the
    // reverb busy; half the instances in automatic mode.
    auto input = makeNoise (2, static_cast<int> (seconds * sampleRate), 1, 0.25f);

    for (int i = 0; i < count; i += 2)
        if (auto* automatic = instances[i]->getParameters()[3])
            automatic->setValueNotifyingHost (1.0f);

    juce::MidiBuffer midi;
    const auto plugin = measure (instances, input, [&] (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& block) {
        instance.processBlock (block, midi);
    });

    // The bare reverb at the plug-in's default mix, its parameters set once.
    juce::OwnedArray<juce::Reverb> reverbs;

    for (int i = 0; i < count; ++i)
    {
        auto* reverb = reverbs.add (new juce::Reverb());
        reverb->setSampleRate (sampleRate);
        juce::Reverb::Parameters parameters;
        parameters.wetLevel = 0.3f;
        parameters.dryLevel = 0.7f;
        reverb->setParameters (parameters);
    }

    const auto bare = measure (reverbs, input, [] (juce::Reverb& reverb, juce::AudioBuffer<float>& block) {
        reverb.processStereo (block.getWritePointer (0), block.getWritePointer (1), block.getNumSamples());
    });

    std::printf ("%d stereo instances, %.1f s of audio at %.0f Hz in blocks of %d\n", count, renderedSeconds (input),
                 sampleRate, blockSize);
    std::printf ("%-34s %12s %12s\n", "", "plug-in", "juce::Reverb");
    std::printf ("%-34s %12.1f %12.1f\n", "per instance per second of audio, us", plugin * 1.0e6, bare * 1.0e6);
    std::printf ("%-34s %12.0f %12.0f\n", "instances that fit one core", 1.0 / plugin, 1.0 / bare);
    std::printf ("%-34s %12.3f\n", "plug-in / juce::Reverb", plugin / bare);

    for (auto* instance : instances)
        instance->releaseResources();

    return 0;
}
