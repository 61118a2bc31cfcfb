#pragma once

#include "Validator.h"

#include <thread>

// Blocks processed on a thread of their own, as a host's audio thread does,
// with all five parameters moved before every 32-frame sub-block. Its heap
// calls are not counted: it runs beside an open editor (see Validator::process).
class AudioThread
{
public:
    AudioThread (Validator& validator, juce::AudioPluginInstance& p, juce::int64 seed, bool automate)
        : v (validator), plugin (p), random (seed), automation (automate), thread ([this] { run(); })
    {
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;

        if (thread.joinable())
            thread.join();
    }

    int blocks() const noexcept { return blockCount.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        const auto& parameters = plugin.getParameters();

        while (running)
        {
            fillNoise (buffer, random, random.nextBool() ? 0.5f : 0.02f);

            for (int start = 0; start < buffer.getNumSamples(); start += 32)
            {
                if (automation)
                    for (int i = 0; i < 5 && i < parameters.size(); ++i)
                        parameters[i]->setValue (random.nextFloat());

                juce::AudioBuffer<float> sub (buffer.getArrayOfWritePointers(), 2, start, 32);
                v.process (plugin, sub, "audio thread", false);
            }

            ++blockCount;
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    }

    Validator& v;
    juce::AudioPluginInstance& plugin;
    juce::Random random;
    bool automation;
    std::atomic<bool> running { true };
    std::atomic<int> blockCount { 0 };
    std::thread thread;
};

// Host automation from a thread that is neither the audio nor the message
// thread.
class AutomationThread
{
public:
    AutomationThread (juce::AudioPluginInstance& p, juce::int64 seed)
        : plugin (p), random (seed), thread ([this] { run(); })
    {
    }

    ~AutomationThread()
    {
        running = false;
        thread.join();
    }

private:
    void run()
    {
        const auto& parameters = plugin.getParameters();

        while (running)
        {
            for (int i = 0; i < 5 && i < parameters.size(); ++i)
                parameters[i]->setValueNotifyingHost (random.nextFloat());

            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    }

    juce::AudioPluginInstance& plugin;
    juce::Random random;
    std::atomic<bool> running { true };
    std::thread thread;
};
