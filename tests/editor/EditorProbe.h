/*
 * Static accessors that reach into a TovalenHalvaneAudioProcessorEditor so tests can read its
 * smoothed level and duck values, its level history ring with the write index, its timer state and
 * each child widget. Tests call tick to run the timer callback themselves, one step at a time,
 * rather than waiting for the running timer.
 */
#pragma once

#include "PluginEditor.h"

// A read-only view of the editor's display state and widgets for the tests,
// plus the one thing the framework would otherwise do for them: a timer tick.
struct EditorProbe
{
    using Editor = TovalenHalvaneAudioProcessorEditor;

    static float displayLevel (const Editor& e) { return e.displayLevel; }
    static float displayDuck (const Editor& e) { return e.displayDuck; }
    static const juce::Array<float>& levelHistory (const Editor& e) { return e.levelHistory; }
    // The slot the next tick writes to; the newest history entry sits one behind it, modulo the
    // ring size of 200.
    static int historyWriteIndex (const Editor& e) { return e.historyWriteIndex; }
    static bool timerRunning (const Editor& e) { return e.isTimerRunning(); }
    static int timerInterval (const Editor& e) { return e.getTimerInterval(); }

    // Runs one update synchronously on the calling thread, so no message loop has to run.
    static void tick (Editor& e) { e.timerCallback(); }

    static ModernRotarySlider& wetSlider (Editor& e) { return e.wetSlider; }
    static ModernRotarySlider& decaySlider (Editor& e) { return e.decaySlider; }
    static ModernRotarySlider& widthSlider (Editor& e) { return e.widthSlider; }
    static ModernToggleButton& autoButton (Editor& e) { return e.autoButton; }
    static juce::ComboBox& modeBox (Editor& e) { return e.modeBox; }
    static juce::Label& wetLabel (Editor& e) { return e.wetLabel; }
    static juce::Label& decayLabel (Editor& e) { return e.decayLabel; }
    static juce::Label& widthLabel (Editor& e) { return e.widthLabel; }
    static juce::Label& wetValueLabel (Editor& e) { return e.wetValueLabel; }
    static juce::Label& decayValueLabel (Editor& e) { return e.decayValueLabel; }
    static juce::Label& widthValueLabel (Editor& e) { return e.widthValueLabel; }
};
