#pragma once

#include "PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The editor's fixed palette. Variants (alpha replaced, brighter, darker) are
// made where they are drawn and never stored.
namespace Colors
{
const juce::Colour background { 0xff0a0e0d };
const juce::Colour panel { 0xff141716 };
const juce::Colour panelLight { 0xff1a1f1d };
const juce::Colour accent { 0xff00ffaa };
const juce::Colour accentDim { 0xff00cc88 };
const juce::Colour text { 0xffe0e5e3 };
const juce::Colour textDim { 0xff8c9692 };
const juce::Colour textVeryDim { 0xff505854 };
const juce::Colour meter { 0xff00d4ff };
const juce::Colour warning { 0xffff6b35 };
} // namespace Colors

// A rotary slider that keeps all of the slider's behaviour and draws itself:
// track, value arc, inner disc, pointer and value text.
class ModernRotarySlider : public juce::Slider
{
public:
    ModernRotarySlider();
    ~ModernRotarySlider() override;

    void paint (juce::Graphics& g) override;

    static constexpr float startAngle = juce::MathConstants<float>::pi * 1.25f;
    static constexpr float endAngle = juce::MathConstants<float>::pi * 2.75f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernRotarySlider)
};

// A toggle button drawn as a rounded box with its text and, while on, a dot.
class ModernToggleButton : public juce::ToggleButton
{
public:
    explicit ModernToggleButton (const juce::String& buttonText);
    ~ModernToggleButton() override;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernToggleButton)
};

// The status line under the title, from the mode box's selected index
// (-1 while nothing is selected) and the AUTO MODE toggle.
juce::String statusLineText (int modeIndex, bool autoModeOn);

class TovalenHalvaneAudioProcessorEditor : public juce::AudioProcessorEditor,
                                           private juce::Timer
{
public:
    explicit TovalenHalvaneAudioProcessorEditor (TovalenHalvaneAudioProcessor& processorToEdit);
    ~TovalenHalvaneAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void timerCallback() override;

    TovalenHalvaneAudioProcessor& audioProcessor;

    ModernRotarySlider wetSlider;
    ModernRotarySlider decaySlider;
    ModernRotarySlider widthSlider;
    ModernToggleButton autoButton { "AUTO MODE" };
    juce::ComboBox modeBox;

    juce::Label wetLabel;
    juce::Label decayLabel;
    juce::Label widthLabel;
    juce::Label wetValueLabel;
    juce::Label decayValueLabel;
    juce::Label widthValueLabel;

    // Declared after the widgets so they are released before them.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> wetAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> decayAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> widthAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> autoAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> modeAttachment;

    // Display state: written by the timer, read by paint, message thread only.
    float displayLevel = 0.0f;
    float displayDuck = 0.0f;
    juce::Array<float> levelHistory;
    int historyWriteIndex = 0;

    // The tests read the display state and reach the widgets through this.
    friend struct EditorProbe;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TovalenHalvaneAudioProcessorEditor)
};
