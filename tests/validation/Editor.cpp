/*
 * Stresses the editor while audio and automation run on other threads. An AudioThread (processing
 * with parameter changes) and an AutomationThread run throughout the first step, while the test
 * thread opens an editor window, pumps the message loop and closes it in each cycle. Both threads
 * are joined when their scope ends. The instance is then checked for a leftover active editor and
 * its parameters. A second step opens the editor again after releaseResources.
 */
#include "BackgroundWork.h"
#include "MessageLoop.h"

// The editor opened and closed again and again while audio runs and the
// parameters move, and opened after processing has stopped.
void validateEditor (Validator& v)
{
    auto plugin = v.open (48000.0, 512);

    if (plugin == nullptr)
        return;

    plugin->prepareToPlay (48000.0, 512);

    v.beginStep ("editor opened and closed while audio runs and parameters move");
    {
        AudioThread audio (v, *plugin, v.random().nextInt64(), true);
        AutomationThread automation (*plugin, v.random().nextInt64());

        for (int cycle = 0; cycle < 6 * v.rounds(); ++cycle)
        {
            EditorWindow editor (*plugin);
            v.expect (editor.isOpen(), "cycle " + juce::String (cycle) + ": the plug-in gave no editor");
            // The condition never turns true, so each window stays up for the full duration: 60,
            // 80, 100 or 120 as cycle % 4 gives 0 to 3.
            MessageLoop::runUntil ([] { return false; }, 60 + 20 * (cycle % 4));
        }

        // Stopped before reading its count so the count no longer changes; the automation thread
        // runs on until the scope closes.
        audio.stop();
        v.expect (audio.blocks() > 0, "the audio thread processed no block");
    }

    // Both background threads have been joined at the end of the scope above.
    v.expect (plugin->getActiveEditor() == nullptr, "an editor is still active after it was closed");
    v.checkParameters (*plugin, "after the editor cycles");

    v.beginStep ("editor opened after releaseResources");
    {
        plugin->releaseResources();
        EditorWindow editor (*plugin);
        v.expect (editor.isOpen(), "the plug-in gave no editor after releaseResources");
        MessageLoop::runUntil ([] { return false; }, 100);
    }

    v.checkSilenceAfterRelease (*plugin, 48000.0, 512, "after the editor");
    plugin->releaseResources();
}
