#include "PixelProbe.h"
#include "PluginEditor.h"

#include <gtest/gtest.h>

using namespace PixelProbe;

namespace
{
// A 180 x 180 knob over a 0..1 range: centre (90, 90), track radius 80,
// inner disc radius 72, tint radius 70, pointer 43.2 long.
juce::Image renderKnob (double value, int width = 180, int height = 180)
{
    ModernRotarySlider knob;
    knob.setRange (0.0, 1.0);
    knob.setValue (value, juce::dontSendNotification);
    knob.setSize (width, height);
    return render (knob);
}
} // namespace

TEST (RotaryKnob, UsesTheRotaryStyleWithoutTextBox)
{
    ModernRotarySlider knob;
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);

    const auto rotary = knob.getRotaryParameters();
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, 3.9269910f);
    EXPECT_FLOAT_EQ (rotary.endAngleRadians, 8.6393805f);
    EXPECT_TRUE (rotary.stopAtEnd);
}

// The pointer's tip dot sits where the value arc ends: 7:30 at the range
// start, straight up in the middle, 4:30 at the end.
TEST (RotaryKnob, TipDotFollowsTheValue)
{
    struct Case
    {
        double value;
        juce::Point<int> tip;
    };
    const Case cases[] = { { 0.0, { 59, 120 } }, { 0.5, { 90, 46 } }, { 1.0, { 120, 120 } } };
    const juce::Point<int> allTips[] = { { 59, 120 }, { 90, 46 }, { 120, 120 } };

    for (const auto& c : cases)
    {
        const auto image = renderKnob (c.value);

        for (const auto& tip : allTips)
        {
            const auto pixel = at (image, tip.x, tip.y);

            if (tip == c.tip)
                EXPECT_EQ (pixel, Colors::accent) << "value " << c.value << ": " << describe (pixel);
            else
                EXPECT_NE (pixel, Colors::accent) << "value " << c.value << " at " << tip.toString();
        }
    }
}

TEST (RotaryKnob, TrackValueArcAndTheOpenBottom)
{
    // At the top of the circle (90, 10) the track shows until the value arc
    // passes over it; the value arc's gradient starts there at accent, alpha
    // 0.8, so the track shows through a little.
    const auto empty = renderKnob (0.0);
    EXPECT_EQ (at (empty, 90, 10), Colors::panelLight) << describe (at (empty, 90, 10));

    const auto full = renderKnob (1.0);
    const auto arcTop = at (full, 90, 10);
    EXPECT_TRUE (near (arcTop, over (Colors::panelLight, Colors::accent.withAlpha (0.8f)), 3)) << describe (arcTop);

    // The lower quarter is open: nothing is drawn below the disc at 6 o'clock.
    for (const auto& image : { empty, full })
        EXPECT_EQ (at (image, 90, 170), juce::Colours::black);
}

TEST (RotaryKnob, InnerDiscAndTint)
{
    const auto image = renderKnob (0.25);

    // Between the tint's edge (radius 70) and the disc's (72) only the disc shows.
    EXPECT_EQ (at (image, 90, 19), Colors::panel) << describe (at (image, 90, 19));

    // Inside the tint: the disc under accent at alpha 0.15.
    const auto tint = at (image, 40, 90);
    EXPECT_TRUE (near (tint, over (Colors::panel, Colors::accent.withAlpha (0.15f)))) << describe (tint);
}

TEST (RotaryKnob, ValueTextInTheCentre)
{
    const auto image = renderKnob (0.5);
    auto textPixels = 0;

    for (int y = 80; y < 100; ++y)
        for (int x = 60; x < 120; ++x)
            if (near (at (image, x, y), Colors::text, 40))
                ++textPixels;

    EXPECT_GT (textPixels, 20);
}

// Sizes the editor never uses still paint: not square, odd, and too small
// for a disc or a track.
TEST (RotaryKnob, UnusualSizesPaint)
{
    const juce::Point<int> sizes[] = { { 200, 100 }, { 181, 181 }, { 40, 40 }, { 20, 20 }, { 5, 5 }, { 0, 0 } };

    for (const auto& size : sizes)
        EXPECT_NO_FATAL_FAILURE (renderKnob (0.7, size.x, size.y)) << size.toString();

    // The shorter side sets the radius: at 200 x 100 the tip (p = 0.5) is
    // 0.6 x (40 - 8) above the centre (100, 50).
    const auto wide = renderKnob (0.5, 200, 100);
    EXPECT_EQ (at (wide, 100, 31), Colors::accent) << describe (at (wide, 100, 31));
}
