/*
 * Stresses state restore from several threads at once. A fixed set of saved states is built first,
 * then restored both from the message loop and from a RestoreThread, while audio, automation and
 * an open editor run alongside. RestoreThread starts its worker in its constructor and has to be
 * stopped with stopWhileDispatching before it is destroyed, because a restore can be blocked
 * waiting on the message thread. Afterwards each saved state is restored on its own and saved
 * again, to check that it round-trips.
 */
#include "BackgroundWork.h"
#include "MessageLoop.h"

namespace
{
// States of random parameter values, saved on the message thread.
juce::Array<juce::MemoryBlock> makeStates (Validator& v, juce::AudioPluginInstance& plugin, int count)
{
    juce::Array<juce::MemoryBlock> states;

    // Each pass draws new random values from the validator's shared generator, so the saved states
    // differ from one another and the run repeats for a given seed.
    for (int i = 0; i < count; ++i)
    {
        v.randomiseParameters (plugin, v.random());
        juce::MemoryBlock state;
        plugin.getStateInformation (state);
        states.add (state);
    }

    return states;
}

class RestoreThread
{
public:
    RestoreThread (juce::AudioPluginInstance& p, const juce::Array<juce::MemoryBlock>& s, juce::int64 seed)
        : plugin (p), states (s), random (seed), thread ([this] { run(); })
    {
    }

    ~RestoreThread()
    {
        running = false;
        // Joining without dispatching can hang if run is inside a restore that waits for the
        // message thread, so stopWhileDispatching is expected to have run first.
        thread.join();
    }

    // The host's restore waits for the message thread, so the message loop
    // must go on until the thread has left it.
    void stopWhileDispatching()
    {
        running = false;
        MessageLoop::runUntil ([this] { return finished.load(); }, 30000);
    }

    int restores() const noexcept { return count.load(); }

private:
    void run()
    {
        while (running)
        {
            // states is held by reference, so the caller's array must outlive this object and its
            // thread.
            const auto& state = states.getReference (random.nextInt (states.size()));
            plugin.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
            ++count;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }

        // Set only after the loop has ended; this is the flag stopWhileDispatching waits for.
        finished = true;
    }

    juce::AudioPluginInstance& plugin;
    const juce::Array<juce::MemoryBlock>& states;
    juce::Random random;
    std::atomic<bool> running { true };
    std::atomic<int> count { 0 };
    std::atomic<bool> finished { false };
    std::thread thread;
};
} // namespace

// State restores on the message thread and from a background thread while
// the audio thread runs with automation and the editor is open. One block
// may see a mix of old and new values; nothing else may happen.
void validateThreads (Validator& v)
{
    auto plugin = v.open (48000.0, 512);

    if (plugin == nullptr)
        return;

    const auto states = makeStates (v, *plugin, 8);
    plugin->prepareToPlay (48000.0, 512);

    v.beginStep ("restores on the message thread and in the background while audio runs and the editor is open");
    {
        EditorWindow editor (*plugin);
        v.expect (editor.isOpen(), "the plug-in gave no editor");

        AudioThread audio (v, *plugin, v.random().nextInt64(), true);
        AutomationThread automation (*plugin, v.random().nextInt64());
        RestoreThread background (*plugin, states, v.random().nextInt64());

        int onMessageThread = 0;
        // The run length scales with rounds: with 2 rounds the loop stops about 3000 ms after this
        // point.
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (1500 * v.rounds());

        // Each dispatch of the loop restores one randomly chosen state on the message thread,
        // racing the background thread's restores. The callback returns true once the deadline has
        // passed, which ends the loop.
        MessageLoop::runUntil ([&]
        {
            const auto& state = states.getReference (v.random().nextInt (states.size()));
            plugin->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
            ++onMessageThread;
            return juce::Time::getMillisecondCounter() > end;
        }, 60000);

        // Stopped here, inside the block, because the destructors run in reverse order and
        // RestoreThread's join would otherwise wait without dispatching messages.
        background.stopWhileDispatching();
        // Read before stop, so the count covers the whole run.
        const auto blocks = audio.blocks();
        audio.stop();
        std::printf ("    %d restores on the message thread, %d in the background, %d blocks\n", onMessageThread,
                     background.restores(), blocks);
        v.expect (blocks > 0, "the audio thread processed no block");
    }

    v.checkParameters (*plugin, "after the threaded restores");

    v.beginStep ("a quiet restore afterwards is exact");

    // No other thread touches the plug-in now, so each state must come back unchanged. Only the
    // plug-in's own part is compared, which leaves the rest of the host wrapper out.
    for (const auto& state : states)
    {
        plugin->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        juce::MemoryBlock again;
        plugin->getStateInformation (again);
        v.expect (Validator::componentState (again) == Validator::componentState (state),
                  "the state saved after a restore differs from the one restored");
    }

    v.checkSilenceAfterRelease (*plugin, 48000.0, 512, "after the threaded restores");
    plugin->releaseResources();
}
