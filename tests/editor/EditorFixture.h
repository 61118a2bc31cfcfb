/*
 * Gives editor tests a processor and an editor that the fixture owns, and HostView, a listener
 * that records what a host would hear as strings. Tests set parameters in their own units through
 * setParameter, which notifies listeners as host automation does. They open and close the editor,
 * and drive its timer by hand through tick.
 */
#pragma once

#include "EditorProbe.h"
#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// What a host learns from the processor: gestures and value changes, by
// parameter ID, in order.
struct HostView : juce::AudioProcessorListener
{
    explicit HostView (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostView() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        // The value is the normalised one, printed to three decimals, as in "value MODE 0.000".
        events.push_back ("value " + id (index) + " " + juce::String (value, 3).toStdString());
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ("begin " + id (index));
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ("end " + id (index));
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // Falls back to the index as text for a parameter without an ID.
    std::string id (int index) const
    {
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]))
            return withId->paramID.toStdString();
        return std::to_string (index);
    }

    juce::AudioProcessor& processor;
    std::vector<std::string> events;
};

class EditorFixture : public ::testing::Test
{
protected:
    using Editor = TovalenHalvaneAudioProcessorEditor;

    // Sets a parameter as host automation does, in its own units.
    void setParameter (const char* id, float value)
    {
        // convertTo0to1 lets callers give values in the parameter's units, such as a decay of 4.5
        // or a mode of 2, while listeners get the normalised value.
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    float parameterValue (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }

    Editor& openEditor()
    {
        // editorHolder owns the editor until closeEditor or the next openEditor; the cast fails
        // the test if the editor is of another type.
        editorHolder.reset (processor.createEditorIfNeeded());
        auto* editor = dynamic_cast<Editor*> (editorHolder.get());
        EXPECT_NE (editor, nullptr);
        return *editor;
    }

    void closeEditor() { editorHolder.reset(); }

    // One timer tick with the given published values.
    void tick (Editor& editor, float level, float duck)
    {
        // Stored before the tick so the editor reads these values during it.
        processor.inputLevel.store (level);
        processor.duckAmount.store (duck);
        EditorProbe::tick (editor);
    }

    // Declared before editorHolder, so the editor is destroyed before the processor it refers to.
    TovalenHalvaneAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editorHolder;
};
