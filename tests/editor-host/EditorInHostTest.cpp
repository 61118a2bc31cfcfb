// The plug-in's editor as a host shows it: loaded from the built bundle,
// embedded in a window of the host's, opened and closed again and again while
// another thread processes audio.

#include "PluginHost.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// JUCE installs its X error handlers, and turns on Xlib's thread support, only
// in a JUCE application of its own. This program hosts windows like one, so it
// says so before X is first opened; without the handlers, a harmless X error
// (a window-manager atom missing on a bare X server) would end the process.
void behaveAsJuceApplication()
{
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    juce::Desktop::getInstance().getDisplays();
}

// Feeds the looping test signal through the plug-in at about real time.
class AudioThread
{
public:
    explicit AudioThread (juce::AudioProcessor& plugin)
        : input (TestSignal::make (2, sampleRate, 0.4, 0.8)),
          thread ([this, &plugin] { run (plugin); })
    {
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

    int blocksProcessed() const { return blocks.load(); }

private:
    void run (juce::AudioProcessor& plugin)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        int position = 0;

        while (running.load())
        {
            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, input, channel, position, blockSize);

            position = (position + blockSize) % (input.getNumSamples() - blockSize);
            plugin.processBlock (block, midi);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    juce::AudioBuffer<float> input;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

// Opens the editor in a desktop window, keeps it up for a while so its
// timer runs, closes it, and starts over; stops the message loop at the end.
class OpenCloseCycle : private juce::Timer
{
public:
    OpenCloseCycle (juce::AudioPluginInstance& p, int cycles) : plugin (p), remaining (cycles)
    {
        startTimer (1);
    }

    ~OpenCloseCycle() override { stopTimer(); }

    int opened = 0;
    juce::Array<juce::Rectangle<int>> sizes;

private:
    void timerCallback() override
    {
        if (window == nullptr)
        {
            if (remaining-- == 0)
            {
                stopTimer();
                juce::MessageManager::getInstance()->stopDispatchLoop();
                return;
            }

            editor.reset (plugin.createEditorIfNeeded());
            if (editor == nullptr)
            {
                ADD_FAILURE() << "the plug-in gave no editor";
                remaining = 0;
                return;
            }

            window = std::make_unique<juce::Component>();
            window->addAndMakeVisible (*editor);
            window->setBounds (editor->getLocalBounds());
            window->addToDesktop (0);
            window->setVisible (true);
            ++opened;
            startTimer (400);
            return;
        }

        sizes.add (editor->getLocalBounds());
        window->removeFromDesktop();
        window.reset();
        editor.reset();

        if (plugin.getActiveEditor() != nullptr)
            ADD_FAILURE() << "the closed editor is still active";

        startTimer (20);
    }

    juce::AudioPluginInstance& plugin;
    int remaining;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<juce::Component> window;
};
} // namespace

TEST (EditorInHost, OpensAndClosesRepeatedlyWhileAudioRuns)
{
    behaveAsJuceApplication();

    juce::String error;
    auto plugin = PluginHost::load (PluginHost::builtBundle(), sampleRate, blockSize, error);
    ASSERT_NE (plugin, nullptr) << error;
    ASSERT_TRUE (plugin->hasEditor());

    plugin->prepareToPlay (sampleRate, blockSize);

    {
        AudioThread audio (*plugin);
        OpenCloseCycle cycle (*plugin, 8);

        juce::MessageManager::getInstance()->runDispatchLoop();

        EXPECT_EQ (cycle.opened, 8);
        for (const auto& size : cycle.sizes)
            EXPECT_EQ (size, juce::Rectangle<int> (0, 0, 900, 600)) << size.toString();
        EXPECT_GT (audio.blocksProcessed(), 20);
    }

    plugin->releaseResources();
}
