// Opens the plug-in's editor in a real window, as a host does, while another
// thread processes a looping test signal, and saves a picture of the screen.
// Meant to run under a virtual X server whose screen is the editor's size.
//
//   tovalen-screenshot output.png [path/to/TovalenHalvane.vst3]

#include "EditorWindow.h"
#include "LoopingPlayback.h"
#include "PluginHost.h"

#include <cstdio>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 480;
constexpr int settleMilliseconds = 2600;

// Shows the editor, waits for the display to fill, then captures the screen.
class Session : private juce::Timer
{
public:
    Session (juce::AudioPluginInstance& plugin, juce::File output) : target (std::move (output)), window (plugin)
    {
        if (! window.isOpen())
        {
            finish ("the plug-in gave no editor");
            return;
        }

        startTimer (settleMilliseconds);
    }

    ~Session() override { stopTimer(); }

    juce::String error;

private:
    void timerCallback() override
    {
        stopTimer();
        target.deleteFile();

        juce::ChildProcess capture;
        const juce::StringArray command { "import", "-window", "root", target.getFullPathName() };

        if (! capture.start (command))
            return finish ("could not run ImageMagick's import");

        capture.waitForProcessToFinish (30000);

        if (capture.getExitCode() != 0 || ! target.existsAsFile())
            return finish ("import failed: " + capture.readAllProcessOutput());

        finish ({});
    }

    void finish (const juce::String& failure)
    {
        error = failure;
        juce::MessageManager::callAsync ([] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    }

    juce::File target;
    EditorWindow window;
};
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: tovalen-screenshot output.png [bundle]\n");
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    PluginHost::enableDesktopWindows();

    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto bundle = argc > 2 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[2])
                                 : PluginHost::builtBundle();

    juce::String error;
    auto plugin = PluginHost::load (bundle, sampleRate, blockSize, error);

    if (plugin == nullptr)
    {
        std::fprintf (stderr, "error: %s\n", error.toRawUTF8());
        return 1;
    }

    plugin->prepareToPlay (sampleRate, blockSize);

    {
        LoopingPlayback playback (*plugin, sampleRate, blockSize);
        Session session (*plugin, output);
        juce::MessageManager::getInstance()->runDispatchLoop();
        error = session.error;
    }

    plugin->releaseResources();

    if (error.isNotEmpty())
    {
        std::fprintf (stderr, "error: %s\n", error.toRawUTF8());
        return 1;
    }

    std::printf ("saved %s\n", output.getFullPathName().toRawUTF8());
    return 0;
}
