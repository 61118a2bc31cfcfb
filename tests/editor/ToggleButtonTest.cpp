/*
 * Paints ModernToggleButton straight through paintButton into a software image over black, then
 * samples pixels. It checks the fill and indicator dot for each mix of toggle state and hover, the
 * border width and colour, and the text colour. It also checks that a pressed button paints
 * exactly like an unpressed one and that very narrow widths still paint. paintToggle makes a fresh
 * button for each image, so no state carries over between images, and sameImage compares two
 * renders pixel by pixel.
 */
#include "PixelProbe.h"
#include "PluginEditor.h"

#include <gtest/gtest.h>

using namespace PixelProbe;

namespace
{
// The editor's 140 x 32 toggle: R is (1, 1, 138, 30), the dot's box (123, 13, 6, 6).
juce::Image paintToggle (bool on, bool highlighted, bool down, int width = 140, int height = 32)
{
    ModernToggleButton button ("AUTO MODE");
    // dontSendNotification sets the state without firing any listener or click callback.
    button.setToggleState (on, juce::dontSendNotification);
    button.setSize (width, height);

    // jmax keeps the image at least 1 px wide, so a 0 width still gives a drawable image while the
    // button itself keeps its 0 width.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    // Calling paintButton directly lets the test choose highlighted and down itself, whatever the
    // mouse state.
    button.paintButton (g, highlighted, down);
    return image;
}

// Reads b at a's coordinates, so both images must be the same size.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

const auto black = juce::Colours::black;
} // namespace

TEST (ToggleButton, OffAndOnByState)
{
    struct Case
    {
        bool on;
        bool highlighted;
        juce::Colour fill;
        juce::Colour dot;
    };

    const auto offFill = Colors::panelLight;
    // The on fill is translucent accent, so it is measured over the black base; the off fill,
    // panelLight, is opaque.
    const auto onFill = over (black, Colors::accent.withAlpha (0.2f));
    // The hover wash goes over the fill, and over the dot only when the button is off; the on dot
    // stays plain accent.
    const auto hover = Colors::accent.withAlpha (0.1f);

    const Case cases[] = {
        { false, false, offFill, offFill },
        { true, false, onFill, Colors::accent },
        { false, true, over (offFill, hover), over (offFill, hover) },
        { true, true, over (onFill, hover), Colors::accent },
    };

    for (const auto& c : cases)
    {
        const auto image = paintToggle (c.on, c.highlighted, false);
        const auto label = juce::String ("on ") + (c.on ? "1" : "0") + " hover " + (c.highlighted ? "1" : "0");

        // (10, 16) lies inside R, clear of the border and text. (125, 15) lies inside the dot's
        // box, which spans x 123 to 129 and y 13 to 19.
        EXPECT_TRUE (near (at (image, 10, 16), c.fill, 1)) << label << " fill " << describe (at (image, 10, 16));
        EXPECT_TRUE (near (at (image, 125, 15), c.dot, 1)) << label << " dot " << describe (at (image, 125, 15));
    }
}

TEST (ToggleButton, BorderThicknessAndColourByState)
{
    // On: a 2.0 accent border covers x 0..2 along the left side.
    const auto on = paintToggle (true, false, false);
    EXPECT_EQ (at (on, 0, 16), Colors::accent);
    EXPECT_EQ (at (on, 1, 16), Colors::accent);

    // Off: a 1.0 border in textVeryDim over x 0.5..1.5, half over the fill.
    const auto off = paintToggle (false, false, false);
    // The 1.0 stroke covers half of pixel column 1, so that pixel is an even mix of fill and
    // border.
    const auto expected = Colors::panelLight.interpolatedWith (Colors::textVeryDim, 0.5f);
    EXPECT_TRUE (near (at (off, 1, 16), expected, 3)) << describe (at (off, 1, 16));
    // Column 2 lies past the stroke and shows only the fill.
    EXPECT_EQ (at (off, 2, 16), Colors::panelLight);
}

TEST (ToggleButton, HeldDownLooksLikeHovered)
{
    for (const auto on : { false, true })
    {
        // Covers both hovered and unhovered painting, so pressing changes nothing in either case.
        EXPECT_TRUE (sameImage (paintToggle (on, true, true), paintToggle (on, true, false)));
        EXPECT_TRUE (sameImage (paintToggle (on, false, true), paintToggle (on, false, false)));
    }
}

TEST (ToggleButton, TextColourFollowsTheState)
{
    // Counts pixels within 30 per channel of a colour, over x 20 to 120 and y 8 to 24, which
    // clears the border and the dot.
    auto countNear = [] (const juce::Image& image, juce::Colour colour)
    {
        auto count = 0;
        for (int y = 8; y < 24; ++y)
            for (int x = 20; x < 120; ++x)
                if (near (image.getPixelAt (x, y), colour, 30))
                    ++count;
        return count;
    };

    EXPECT_GT (countNear (paintToggle (false, false, false), Colors::text), 20);
    // When on, no pixel comes near the off text colour, so the label is drawn only in accent.
    EXPECT_EQ (countNear (paintToggle (true, false, false), Colors::text), 0);
    EXPECT_GT (countNear (paintToggle (true, false, false), Colors::accent), 20);
}

TEST (ToggleButton, NarrowButtonsStillPaint)
{
    // At these widths R, inset 1 px on each side, has a width of zero or less.
    for (const auto width : { 2, 1, 0 })
        for (const auto on : { false, true })
            EXPECT_NO_FATAL_FAILURE (paintToggle (on, true, false, width, 32));
}
