// Opens the plug-in's editor in a real window, as a host does, while another
// thread processes a looping test signal, and saves a picture of the screen.
// Meant to run under a virtual X server whose screen is the editor's size.
//
//   tovalen-screenshot output.png [path/to/TovalenHalvane.vst3]

#include "PluginHost.h"
#include "TestSignal.h"

#include <atomic>
#include <cstdio>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 480;
constexpr int settleMilliseconds = 2600;

// JUCE installs its X error handlers, and turns on Xlib's thread support, only
// in a JUCE application of its own. This program hosts windows like one, so it
// says so before X is first opened; without the handlers, a harmless X error
// (a window-manager atom missing on a bare X server) would end the process.
void behaveAsJuceApplication()
{
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    juce::Desktop::getInstance().getDisplays();
}

// Processes the test signal in real time, block by block.
class AudioThread
{
public:
    explicit AudioThread (juce::AudioProcessor& plugin)
        : input (TestSignal::make (2, sampleRate, 0.6, 1.1)),
          thread ([this, &plugin] { run (plugin); })
    {
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

private:
    void run (juce::AudioProcessor& plugin)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        const auto period = std::chrono::microseconds (static_cast<int> (1.0e6 * blockSize / sampleRate));
        auto next = std::chrono::steady_clock::now();
        int position = 0;

        while (running.load())
        {
            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, input, channel, position, blockSize);

            position = (position + blockSize) % (input.getNumSamples() - blockSize);
            plugin.processBlock (block, midi);

            next += period;
            std::this_thread::sleep_until (next);
        }
    }

    juce::AudioBuffer<float> input;
    std::atomic<bool> running { true };
    std::thread thread;
};

// Shows the editor, waits for the display to fill, then captures the screen.
class Session : private juce::Timer
{
public:
    Session (juce::AudioPluginInstance& plugin, juce::File output) : target (std::move (output))
    {
        editor.reset (plugin.createEditorIfNeeded());

        if (editor == nullptr)
        {
            finish ("the plug-in gave no editor");
            return;
        }

        window.addAndMakeVisible (*editor);
        window.setBounds (editor->getLocalBounds());
        window.addToDesktop (0);
        window.setVisible (true);
        startTimer (settleMilliseconds);
    }

    ~Session() override
    {
        stopTimer();
        window.removeFromDesktop();
        window.removeAllChildren();
        editor.reset();
    }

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
    juce::Component window;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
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
    behaveAsJuceApplication();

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
        AudioThread audio (*plugin);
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
