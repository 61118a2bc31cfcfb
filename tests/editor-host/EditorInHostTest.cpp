// The plug-in's editor as a host shows it: loaded from the built bundle,
// embedded in a window of the host's, opened and closed again and again while
// another thread processes audio.

#include "EditorWindow.h"
#include "LoopingPlayback.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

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

            window = std::make_unique<EditorWindow> (plugin);

            if (! window->isOpen())
            {
                ADD_FAILURE() << "the plug-in gave no editor";
                remaining = 0;
                return;
            }

            ++opened;
            startTimer (400);
            return;
        }

        sizes.add (window->getEditor()->getLocalBounds());
        window.reset();

        if (plugin.getActiveEditor() != nullptr)
            ADD_FAILURE() << "the closed editor is still active";

        startTimer (20);
    }

    juce::AudioPluginInstance& plugin;
    int remaining;
    std::unique_ptr<EditorWindow> window;
};
} // namespace

TEST (EditorInHost, OpensAndClosesRepeatedlyWhileAudioRuns)
{
    PluginHost::enableDesktopWindows();

    juce::String error;
    auto plugin = PluginHost::load (PluginHost::builtBundle(), sampleRate, blockSize, error);
    ASSERT_NE (plugin, nullptr) << error;
    ASSERT_TRUE (plugin->hasEditor());

    plugin->prepareToPlay (sampleRate, blockSize);

    {
        LoopingPlayback playback (*plugin, sampleRate, blockSize);
        OpenCloseCycle cycle (*plugin, 8);

        juce::MessageManager::getInstance()->runDispatchLoop();

        EXPECT_EQ (cycle.opened, 8);
        for (const auto& size : cycle.sizes)
            EXPECT_EQ (size, juce::Rectangle<int> (0, 0, 900, 600)) << size.toString();
        EXPECT_GT (playback.blocksProcessed(), 20);
    }

    plugin->releaseResources();
}
