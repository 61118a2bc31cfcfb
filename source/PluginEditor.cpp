/*
 * Draws the reverb's editor and keeps it current. The constructor styles the three knobs, the AUTO
 * toggle and the mode box, then ties each to a parameter of the processor's value tree by ID, so a
 * widget and its parameter follow each other both ways. A 16 ms timer reads the processor's input
 * level and duck amount, smooths them, writes the level into a ring of 200 history values and
 * repaints; paint draws the panel, title, status line, analyser trace and two meters from that
 * display state alone. The helpers below keep non-finite or huge values out of what is drawn.
 */
#include "PluginEditor.h"

#include <cmath>

namespace
{
// paint and resized use fixed coordinates that fit this size: the mode box ends at x 860 and the
// DUCK caption at y 585.
constexpr int editorWidth = 900;
constexpr int editorHeight = 600;
// At one entry per 16 ms tick, 200 entries span about 3.2 s of trace.
constexpr int historyLength = 200;
constexpr int knobSize = 180;

// Alpha fraction of the AUTO glow, kept to 0..1 so the colour's alpha stops
// at 255; a non-number (a host-side fault upstream) shows no glow.
float glowFraction (float level)
{
    // Level 0 gives 0.08, level 5 gives 0.68, and from about 7.67 up the result is held at 1.
    const auto fraction = level * 0.12f + 0.08f;

    // Written as not-greater-than-zero so that a NaN, which fails every comparison, lands here
    // too, along with negative levels.
    if (! (fraction > 0.0f))
        return 0.0f;

    return juce::jmin (fraction, 1.0f);
}

// Keeps a trace point where the software renderer's fixed-point arithmetic
// can still hold it: far-off levels stay 100000 pixels out, which looks the
// same, and a non-number (a host-side fault) sits on the centre line.
float drawableTraceY (float y, float centreY)
{
    if (std::isnan (y))
        return centreY;

    return juce::jlimit (-100000.0f, 100000.0f, y);
}

// One step of a display smoother. A non-finite value, left by one faulty
// block upstream, would stay (NaN) or turn into NaN at the next step
// (infinity); the step then starts again from rest, as a newly opened editor
// does, so the meters recover with the first finite block.
float smoothingStep (float current, float target, float amount)
{
    const auto from = std::isfinite (current) ? current : 0.0f;
    // With amount 0.15, moving from 0 toward 1: 0.15 after one step, 0.2775 after two.
    return from + (target - from) * amount;
}

juce::Rectangle<float> box (float x, float y, float width, float height)
{
    return { x, y, width, height };
}
} // namespace

//==============================================================================
ModernRotarySlider::ModernRotarySlider()
{
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // No text box: paint draws the value in the knob's centre itself.
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The true argument stops a drag at either end instead of wrapping round.
    setRotaryParameters (startAngle, endAngle, true);
}

ModernRotarySlider::~ModernRotarySlider() = default;

void ModernRotarySlider::paint (juce::Graphics& g)
{
    // 1.5 pi, a 270-degree sweep running clockwise from about 7:30 to about 4:30.
    constexpr auto sweep = endAngle - startAngle;

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto cx = w * 0.5f;
    const auto cy = h * 0.5f;
    // A 10 px margin on each side keeps the 4 px arc inside the knob: a 180 px knob gives r = 80.
    const auto r = (juce::jmin (w, h) - 20.0f) * 0.5f;
    // The proportion honours the slider's range and skew, so a is startAngle at the minimum and
    // endAngle at the maximum.
    const auto p = static_cast<float> (valueToProportionOfLength (getValue()));
    const auto a = startAngle + p * sweep;

    const juce::PathStrokeType arcStroke (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (cx, cy, r, r, 0.0f, startAngle, endAngle, true);
    g.setColour (Colors::panelLight);
    g.strokePath (track, arcStroke);

    juce::Path valueArc;
    valueArc.addCentredArc (cx, cy, r, r, 0.0f, startAngle, a, true);
    g.setGradientFill (juce::ColourGradient (Colors::accent.withAlpha (0.8f), cx, cy - r,
                                             Colors::accentDim, cx, cy + r, false));
    g.strokePath (valueArc, arcStroke);

    // The disc sits 8 px inside the arc, 72 px for a 180 px knob, so the arc stays visible round
    // it.
    const auto ri = r - 8.0f;
    g.setColour (Colors::panel);
    g.fillEllipse (cx - ri, cy - ri, 2.0f * ri, 2.0f * ri);

    g.setColour (Colors::accent.withAlpha (0.15f));
    g.fillEllipse (cx - ri + 2.0f, cy - ri + 2.0f, 2.0f * (ri - 2.0f), 2.0f * (ri - 2.0f));

    // The arc's angles run clockwise from 12 o'clock; cos/sin run from 3 o'clock.
    const auto length = ri * 0.6f;
    // At mid-range a = 2 pi, so theta = 1.5 pi; sin is -1 there and the pointer points straight
    // up.
    const auto theta = a + (-juce::MathConstants<float>::halfPi);
    const auto tipX = cx + length * std::cos (theta);
    const auto tipY = cy + length * std::sin (theta);

    juce::Path pointer;
    pointer.startNewSubPath (cx, cy);
    pointer.lineTo (tipX, tipY);
    g.setColour (Colors::accent);
    g.strokePath (pointer, juce::PathStrokeType (2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.fillEllipse (tipX - 3.5f, tipY - 3.5f, 7.0f, 7.0f);

    g.setColour (Colors::text);
    g.setFont (juce::Font (16.0f, juce::Font::bold));
    // The text shows the parameter's value, not the proportion, to two decimals.
    g.drawText (juce::String (getValue(), 2), box (cx - 30.0f, cy - 10.0f, 60.0f, 20.0f),
                juce::Justification::centred, true);
}

//==============================================================================
ModernToggleButton::ModernToggleButton (const juce::String& buttonText)
    : juce::ToggleButton (buttonText)
{
}

ModernToggleButton::~ModernToggleButton() = default;

void ModernToggleButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto on = getToggleState();
    // Inset by 1 px so the outline, up to 2 px wide, is not clipped at the edge; jmax keeps a
    // button under 2 px from getting a negative size.
    const auto bounds = box (1.0f, 1.0f,
                             static_cast<float> (juce::jmax (0, getWidth() - 2)),
                             static_cast<float> (juce::jmax (0, getHeight() - 2)));

    g.setColour (on ? Colors::accent.withAlpha (0.2f) : Colors::panelLight);
    g.fillRoundedRectangle (bounds, 6.0f);

    g.setColour (on ? Colors::accent : Colors::textVeryDim);
    g.drawRoundedRectangle (bounds, 6.0f, on ? 2.0f : 1.0f);

    if (shouldDrawButtonAsHighlighted)
    {
        // The hover tint goes over the fill and the outline, so it lightens both.
        g.setColour (Colors::accent.withAlpha (0.1f));
        g.fillRoundedRectangle (bounds, 6.0f);
    }

    g.setColour (on ? Colors::accent : Colors::text);
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.drawText (getButtonText(), bounds, juce::Justification::centred, true);

    if (on)
    {
        g.setColour (Colors::accent);
        // A 6 px dot, 16 px in from the right edge and vertically centred.
        g.fillEllipse (bounds.getRight() - 16.0f, bounds.getCentreY() - 3.0f, 6.0f, 6.0f);
    }
}

//==============================================================================
juce::String statusLineText (int modeIndex, bool autoModeOn)
{
    // Index 0 reads SHORT, 1 LONG, and any other index, -1 included, TAIL.
    const juce::String modeName = modeIndex == 0 ? "SHORT" : (modeIndex == 1 ? "LONG" : "TAIL");

    if (autoModeOn)
        return "INTELLIGENT PROCESSING  " + modeName + " MODE";

    return "MANUAL MODE  " + modeName;
}

//==============================================================================
TovalenHalvaneAudioProcessorEditor::TovalenHalvaneAudioProcessorEditor (TovalenHalvaneAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      audioProcessor (processorToEdit)
{
    setSize (editorWidth, editorHeight);
    // Filled with 200 zeros, so the trace starts flat on the centre line.
    levelHistory.resize (historyLength);

    for (auto* knob : { &wetSlider, &decaySlider, &widthSlider })
        addAndMakeVisible (*knob);

    const std::pair<juce::Label*, const char*> captions[] = { { &wetLabel, "WET" },
                                                              { &decayLabel, "DECAY" },
                                                              { &widthLabel, "WIDTH" } };
    for (const auto& [label, caption] : captions)
    {
        label->setText (caption, juce::dontSendNotification);
        label->setFont (juce::Font (14.0f, juce::Font::bold));
        label->setColour (juce::Label::textColourId, Colors::textDim);
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*label);
    }

    for (auto* label : { &wetValueLabel, &decayValueLabel, &widthValueLabel })
    {
        label->setFont (juce::Font (11.0f, juce::Font::plain));
        label->setColour (juce::Label::textColourId, Colors::textVeryDim);
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*label);
    }

    autoButton.setClickingTogglesState (true);
    addAndMakeVisible (autoButton);

    modeBox.addItem ("SHORT REVERB", 1);
    modeBox.addItem ("LONG REVERB", 2);
    modeBox.addItem ("TAIL MODE", 3);
    // LONG is shown only until the mode attachment below selects the parameter's own choice.
    modeBox.setSelectedId (2, juce::dontSendNotification);
    modeBox.setColour (juce::ComboBox::backgroundColourId, Colors::panelLight);
    modeBox.setColour (juce::ComboBox::outlineColourId, Colors::textVeryDim);
    modeBox.setColour (juce::ComboBox::textColourId, Colors::text);
    modeBox.setColour (juce::ComboBox::arrowColourId, Colors::accent);
    addAndMakeVisible (modeBox);

    using Attachments = juce::AudioProcessorValueTreeState;
    auto& state = audioProcessor.parameters;
    // Each attachment sets its widget from the parameter's current value when made; the ID strings
    // must match the processor's parameter IDs.
    wetAttachment = std::make_unique<Attachments::SliderAttachment> (state, "WET", wetSlider);
    decayAttachment = std::make_unique<Attachments::SliderAttachment> (state, "DECAY", decaySlider);
    widthAttachment = std::make_unique<Attachments::SliderAttachment> (state, "WIDTH", widthSlider);
    autoAttachment = std::make_unique<Attachments::ButtonAttachment> (state, "AUTO", autoButton);
    // This attachment picks items by position, so it needs the three items added above, and their
    // order is what pairs them with the parameter's choices.
    modeAttachment = std::make_unique<Attachments::ComboBoxAttachment> (state, "MODE", modeBox);

    // About 60 ticks a second.
    startTimer (16);
}

TovalenHalvaneAudioProcessorEditor::~TovalenHalvaneAudioProcessorEditor()
{
    // No tick may run while the members below are going.
    stopTimer();
}

void TovalenHalvaneAudioProcessorEditor::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // The row's top is 220 px above the bottom, or 60 px from the top once the height is under
    // 280: 380 at the editor's 600.
    const auto rowY = h - juce::jmin (h, 280) + 60;
    const auto rowW = juce::jmax (0, w - 80);
    // Four equal gaps round three knobs: width 900 gives rowW 820 and spacing 70, so the knobs sit
    // at x 110, 360 and 610; below 620 px of width the spacing turns negative and the knobs
    // overlap.
    const auto spacing = (rowW - 3 * knobSize) / 4;

    wetSlider.setBounds (40 + spacing, rowY, knobSize, knobSize);
    decaySlider.setBounds (wetSlider.getRight() + spacing, rowY, knobSize, knobSize);
    widthSlider.setBounds (decaySlider.getRight() + spacing, rowY, knobSize, knobSize);

    // Captions sit 25 px above each knob and value labels 5 px below, each as wide as the knob.
    wetLabel.setBounds (wetSlider.getX(), wetSlider.getY() - 25, knobSize, 20);
    decayLabel.setBounds (decaySlider.getX(), decaySlider.getY() - 25, knobSize, 20);
    widthLabel.setBounds (widthSlider.getX(), widthSlider.getY() - 25, knobSize, 20);

    wetValueLabel.setBounds (wetSlider.getX(), wetSlider.getBottom() + 5, knobSize, 20);
    decayValueLabel.setBounds (decaySlider.getX(), decaySlider.getBottom() + 5, knobSize, 20);
    widthValueLabel.setBounds (widthSlider.getX(), widthSlider.getBottom() + 5, knobSize, 20);

    // Fixed positions beside the title, not derived from the width.
    autoButton.setBounds (550, 35, 140, 32);
    modeBox.setBounds (700, 35, 160, 32);
}

void TovalenHalvaneAudioProcessorEditor::timerCallback()
{
    // Relaxed loads: each value is read on its own, with no ordering against other data.
    const auto level = audioProcessor.inputLevel.load (std::memory_order_relaxed);
    const auto duck = audioProcessor.duckAmount.load (std::memory_order_relaxed);

    // The level is scaled by 2.5, so an RMS of 0.2 settles at 0.5 and half-fills the input meter;
    // the duck smooths more slowly, at 0.10.
    displayLevel = smoothingStep (displayLevel, level * 2.5f, 0.15f);
    displayDuck = smoothingStep (displayDuck, duck, 0.10f);

    levelHistory.set (historyWriteIndex, displayLevel);
    // After the step the index names the oldest entry, which paint starts from.
    historyWriteIndex = (historyWriteIndex + 1) % levelHistory.size();

    // The value labels are refreshed here on every tick rather than from slider callbacks.
    wetValueLabel.setText (juce::String (wetSlider.getValue(), 2), juce::dontSendNotification);
    decayValueLabel.setText (juce::String (decaySlider.getValue(), 2) + "s", juce::dontSendNotification);
    widthValueLabel.setText (juce::String (widthSlider.getValue(), 2), juce::dontSendNotification);

    repaint();
}

void TovalenHalvaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.fillAll (Colors::background);

    // Panel, with the AUTO glow over it and the border over both.
    const juce::Rectangle<int> panelArea (20, 20, juce::jmax (0, w - 40), juce::jmax (0, h - 40));
    const auto panel = panelArea.toFloat();
    const auto panelCentreX = static_cast<float> (20 + panelArea.getWidth() / 2);

    g.setGradientFill (juce::ColourGradient (Colors::panel.brighter (0.1f), panelCentreX, 20.0f,
                                             Colors::panel.darker (0.3f), panelCentreX,
                                             20.0f + panel.getHeight(), false));
    g.fillRoundedRectangle (panel, 12.0f);

    // The glow follows the button, and so the AUTO parameter through its attachment, and brightens
    // with the smoothed level.
    if (autoButton.getToggleState())
    {
        g.setColour (Colors::accent.withAlpha (glowFraction (displayLevel)));
        g.fillRoundedRectangle (panel, 12.0f);
    }

    g.setColour (Colors::accent.withAlpha (0.3f));
    g.drawRoundedRectangle (panel, 12.0f, 1.5f);

    // Title and status line.
    g.setColour (Colors::accent);
    g.setFont (juce::Font (32.0f, juce::Font::bold));
    g.drawText ("TOVALEN", box (40.0f, 30.0f, 200.0f, 40.0f), juce::Justification::left, true);

    g.setColour (Colors::text);
    g.setFont (juce::Font (32.0f, juce::Font::plain));
    // The leading space and the x of 150 let HALVANE follow TOVALEN on one line.
    g.drawText (" HALVANE", box (150.0f, 30.0f, 300.0f, 40.0f), juce::Justification::left, true);

    g.setColour (Colors::textDim);
    g.setFont (juce::Font (13.0f, juce::Font::plain));
    g.drawText (statusLineText (modeBox.getSelectedItemIndex(), autoButton.getToggleState()),
                box (40.0f, 70.0f, 500.0f, 20.0f), juce::Justification::left, true);

    // Analyser: box, trace with its flipped copy, centre line, caption.
    const auto analyser = juce::Rectangle<int> (40, 120, w - 80, 120).toFloat();
    g.setColour (Colors::background.brighter (0.05f));
    g.fillRoundedRectangle (analyser, 8.0f);

    const auto centreY = analyser.getCentreY();
    const auto n = levelHistory.size();

    // Guards the division below against an empty history.
    if (n > 0)
    {
        // At width 900 the analyser is 820 px wide, so the 200 points are 4.1 px apart.
        const auto step = analyser.getWidth() / static_cast<float> (n);
        juce::Path trace;

        for (int i = 0; i < n; ++i)
        {
            // Starting at the write index walks the ring oldest first, so the newest level is
            // drawn at the right.
            const auto v = levelHistory.getUnchecked ((historyWriteIndex + i) % n);
            // Up is negative y: a level of 1 sits 0.35 × 120 = 42 px above the centre line before
            // drawableTraceY bounds it.
            const juce::Point<float> point (analyser.getX() + static_cast<float> (i) * step,
                                            drawableTraceY (centreY + v * (-analyser.getHeight()) * 0.35f, centreY));

            if (i == 0)
                trace.startNewSubPath (point);
            else
                trace.lineTo (point);
        }

        auto flipped = trace;
        flipped.applyTransform (juce::AffineTransform (1.0f, 0.0f, 0.0f, 0.0f, -1.0f, centreY));
        g.setColour (Colors::accent.withAlpha (0.1f));
        g.strokePath (flipped, juce::PathStrokeType (1.5f));

        const auto traceCentreX = static_cast<float> (40 + (w - 80) / 2);
        // The gradient runs from accent at the analyser's top to the meter colour at its bottom.
        g.setGradientFill (juce::ColourGradient (Colors::accent, traceCentreX, analyser.getY(),
                                                 Colors::meter, traceCentreX, analyser.getBottom(), false));
        g.strokePath (trace, juce::PathStrokeType (2.0f));
    }

    g.setColour (Colors::textVeryDim.withAlpha (0.3f));
    // The centre line is drawn after the trace and so lies over it.
    g.drawLine (40.0f, centreY, static_cast<float> (w - 40), centreY, 0.5f);

    g.setColour (Colors::textVeryDim);
    g.setFont (juce::Font (11.0f, juce::Font::plain));
    g.drawText ("REAL-TIME ANALYZER", box (50.0f, 125.0f, 200.0f, 20.0f), juce::Justification::left, true);

    // Meters. min (130, x) puts the 130 first so that a non-number shows a
    // full bar rather than reaching the drawing.
    const auto meterX = static_cast<float> (w - 100);
    const auto captionFont = juce::Font (11.0f, juce::Font::bold);

    g.setColour (Colors::panelLight);
    g.fillRoundedRectangle (meterX, 280.0f, 60.0f, 130.0f, 6.0f);

    // A display level of 0.5 gives 65 px; 1 or more fills all 130.
    const auto inputHeight = std::min (130.0f, displayLevel * 130.0f);

    // Zero or below draws no bar at all.
    if (inputHeight > 0.0f)
    {
        g.setGradientFill (juce::ColourGradient (Colors::accent, meterX + 30.0f, 410.0f,
                                                 Colors::meter, meterX + 30.0f, 410.0f - inputHeight, false));
        // The bar grows upward from the well's bottom at 410 (280 + 130).
        g.fillRoundedRectangle (meterX, 410.0f - inputHeight, 60.0f, inputHeight, 6.0f);
    }

    g.setColour (Colors::textDim);
    g.setFont (captionFont);
    g.drawText ("INPUT", box (meterX, 415.0f, 60.0f, 20.0f), juce::Justification::centred, true);

    g.setColour (Colors::panelLight);
    g.fillRoundedRectangle (meterX, 430.0f, 60.0f, 130.0f, 6.0f);

    const auto duckHeight = std::min (130.0f, displayDuck * 130.0f);

    if (duckHeight > 0.0f)
    {
        g.setColour (Colors::warning);
        // Same scheme for the duck, whose well runs from 430 to 560.
        g.fillRoundedRectangle (meterX, 560.0f - duckHeight, 60.0f, duckHeight, 6.0f);
    }

    g.setColour (Colors::textDim);
    g.setFont (captionFont);
    g.drawText ("DUCK", box (meterX, 565.0f, 60.0f, 20.0f), juce::Justification::centred, true);
}
