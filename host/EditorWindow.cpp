/*
 * Hosts a plug-in's editor inside a bare desktop component and takes it down again on destruction.
 */
#include "EditorWindow.h"

EditorWindow::EditorWindow (juce::AudioPluginInstance& plugin)
{
    // A plug-in without an editor leaves both pointers null.
    editor.reset (plugin.createEditorIfNeeded());

    if (editor == nullptr)
        return;

    window = std::make_unique<juce::Component>();
    window->addAndMakeVisible (*editor);
    window->setBounds (editor->getLocalBounds());
    window->addToDesktop (0);
    window->setVisible (true);
}

EditorWindow::~EditorWindow()
{
    if (window != nullptr)
        window->removeFromDesktop();

    window.reset();
    editor.reset();
}
