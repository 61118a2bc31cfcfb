#include "EditorFixture.h"
#include "PixelProbe.h"

#include <limits>

using namespace PixelProbe;
using Probe = EditorProbe;

namespace
{
// The window's own drawing, without its children, as the software renderer
// makes it.
juce::Image paintWindow (TovalenHalvaneAudioProcessorEditor& editor, int scale = 1)
{
    juce::Image image (juce::Image::ARGB, editor.getWidth() * scale, editor.getHeight() * scale, true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (static_cast<float> (scale)));
    editor.paint (g);
    return image;
}

juce::Colour panelGradientAt (int y)
{
    const auto proportion = (static_cast<float> (y) + 0.5f - 20.0f) / 560.0f;
    return Colors::panel.brighter (0.1f).interpolatedWith (Colors::panel.darker (0.3f), proportion);
}

const auto analyserBox = Colors::background.brighter (0.05f);

bool isTrace (juce::Colour c)
{
    return c.getGreen() > 150 && c.getRed() < 80;
}
} // namespace

class EditorPaint : public EditorFixture
{
protected:
    void SetUp() override { editor = &openEditor(); }

    // k ticks with the same published values.
    void ticks (int k, float level, float duck)
    {
        for (int i = 0; i < k; ++i)
            tick (*editor, level, duck);
    }

    TovalenHalvaneAudioProcessorEditor* editor = nullptr;
};

TEST (StatusLine, TextsByModeAndAutoMode)
{
    struct Case
    {
        int modeIndex;
        bool autoModeOn;
        const char* expected;
    };
    const Case cases[] = {
        { 0, false, "MANUAL MODE  SHORT" },
        { 1, false, "MANUAL MODE  LONG" },
        { 2, false, "MANUAL MODE  TAIL" },
        { -1, false, "MANUAL MODE  TAIL" },
        { 0, true, "INTELLIGENT PROCESSING  SHORT MODE" },
        { 1, true, "INTELLIGENT PROCESSING  LONG MODE" },
        { 2, true, "INTELLIGENT PROCESSING  TAIL MODE" },
        { -1, true, "INTELLIGENT PROCESSING  TAIL MODE" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (statusLineText (c.modeIndex, c.autoModeOn), c.expected) << c.modeIndex << " " << c.autoModeOn;
}

// Each text in its own colour inside its rectangle. Painted at twice the size,
// as on a high-density screen, so that even the 11-pixel captions have
// strokes that cover whole pixels; only those hold the colour exactly, since
// the edges of any other colour drawn there blend through it.
TEST_F (EditorPaint, Texts)
{
    struct Case
    {
        const char* text;
        juce::Rectangle<int> area;
        juce::Colour colour;
        int least;
    };
    const Case cases[] = {
        { "TOVALEN", { 40, 30, 200, 40 }, Colors::accent, 2300 },
        { " HALVANE", { 150, 30, 300, 40 }, Colors::text, 1400 },
        { "MANUAL MODE  LONG", { 40, 70, 500, 20 }, Colors::textDim, 340 },
        { "REAL-TIME ANALYZER", { 50, 125, 200, 20 }, Colors::textVeryDim, 180 },
        { "INPUT", { 800, 415, 60, 20 }, Colors::textDim, 140 },
        { "DUCK", { 800, 565, 60, 20 }, Colors::textDim, 140 },
    };

    const auto image = paintWindow (*editor, 2);

    for (const auto& c : cases)
        EXPECT_GE (count (image, c.area * 2, c.colour), c.least) << c.text;
}

TEST_F (EditorPaint, BackgroundPanelAndBorder)
{
    const auto image = paintWindow (*editor);

    EXPECT_EQ (at (image, 5, 5), Colors::background);
    EXPECT_EQ (at (image, 895, 595), Colors::background);

    for (const auto y : { 22, 300, 577 })
        EXPECT_TRUE (near (at (image, 600, y), panelGradientAt (y), 2)) << y << ": " << describe (at (image, 600, y));

    // The 1.5 border straddles x = 20: three quarters of pixel 19 over the window.
    const auto border = at (image, 19, 300);
    const auto expected = over (Colors::background, Colors::accent.withAlpha (static_cast<juce::uint8> (57)));
    EXPECT_TRUE (near (border, expected, 3)) << describe (border);
}

TEST_F (EditorPaint, GlowOnlyWhileAutoModeIsOn)
{
    const auto off = paintWindow (*editor);
    setParameter ("AUTO", 1.0f);
    const auto silent = paintWindow (*editor);

    // Silence: alpha 0x14 over the panel; the border still shows.
    const auto base = at (off, 600, 300);
    EXPECT_TRUE (near (at (silent, 600, 300), over (base, Colors::accent.withAlpha (static_cast<juce::uint8> (0x14))), 1))
        << describe (at (silent, 600, 300));
    EXPECT_NE (at (silent, 600, 300), base);
    EXPECT_NE (at (off, 19, 300), Colors::background);

    // Level 1: alpha 0x33.
    ticks (250, 0.4f, 0.0f);
    ASSERT_NEAR (Probe::displayLevel (*editor), 1.0f, 1e-5f);
    const auto loud = paintWindow (*editor);
    EXPECT_TRUE (near (at (loud, 600, 300), over (base, Colors::accent.withAlpha (static_cast<juce::uint8> (0x33))), 1))
        << describe (at (loud, 600, 300));

    // Far above 1 the alpha stops at 255.
    ticks (1, 100.0f, 0.0f);
    EXPECT_EQ (at (paintWindow (*editor), 600, 300), Colors::accent);
}

TEST_F (EditorPaint, TraceAtSilenceAndAfterTheFirstTick)
{
    const auto silent = paintWindow (*editor);

    EXPECT_EQ (at (silent, 300, 150), analyserBox);
    EXPECT_EQ (at (silent, 300, 176), analyserBox);
    EXPECT_TRUE (isTrace (at (silent, 300, 179))) << describe (at (silent, 300, 179));
    EXPECT_TRUE (isTrace (at (silent, 300, 180))) << describe (at (silent, 300, 180));
    EXPECT_EQ (at (silent, 300, 183), analyserBox);
    EXPECT_EQ (at (silent, 855, 174), analyserBox);

    // The trace ends at x = 855.9, short of the box's right edge at 860.
    EXPECT_TRUE (isTrace (at (silent, 854, 179)));
    EXPECT_FALSE (isTrace (at (silent, 858, 179)));

    // The flipped copy lies along the window's top edge: row 0, faintly.
    const auto copy = at (silent, 300, 0);
    EXPECT_TRUE (near (copy, over (Colors::background, Colors::accent.withAlpha (static_cast<juce::uint8> (20))), 2))
        << describe (copy);
    EXPECT_EQ (at (silent, 300, 2), Colors::background);

    // After one tick from 0.4 only the newest point, at the right end, rises
    // to y = 173.7.
    tick (*editor, 0.4f, 0.0f);
    const auto first = paintWindow (*editor);
    EXPECT_TRUE (isTrace (at (first, 855, 174))) << describe (at (first, 855, 174));
    EXPECT_EQ (at (first, 300, 176), analyserBox);
    EXPECT_TRUE (isTrace (at (first, 300, 179)));
}

TEST_F (EditorPaint, TraceAndCopyAtLevelOne)
{
    ticks (250, 0.4f, 0.0f);
    const auto image = paintWindow (*editor);

    // The trace at y = 138, its copy at y = 42, the centre line still at 180.
    EXPECT_TRUE (isTrace (at (image, 300, 137))) << describe (at (image, 300, 137));
    EXPECT_TRUE (isTrace (at (image, 300, 138)));
    EXPECT_FALSE (isTrace (at (image, 300, 179)));
    EXPECT_NE (at (image, 300, 41), at (image, 300, 46));
    EXPECT_NE (at (image, 300, 180), analyserBox);
}

TEST_F (EditorPaint, Meters)
{
    const auto silent = paintWindow (*editor);
    EXPECT_EQ (at (silent, 830, 405), Colors::panelLight);
    EXPECT_EQ (at (silent, 830, 285), Colors::panelLight);
    EXPECT_EQ (at (silent, 830, 555), Colors::panelLight);

    // INPUT full from level 1: accent at the bottom, meter at the top.
    ticks (250, 0.4f, 0.0f);
    const auto full = paintWindow (*editor);
    EXPECT_TRUE (near (at (full, 830, 409), Colors::accent, 3)) << describe (at (full, 830, 409));
    EXPECT_TRUE (near (at (full, 830, 281), Colors::meter, 3)) << describe (at (full, 830, 281));
    EXPECT_TRUE (near (at (full, 830, 345), Colors::accent.interpolatedWith (Colors::meter, 0.5f), 3));
}

TEST_F (EditorPaint, DuckBarAtHalf)
{
    // Duck 5 published once gives a display duck of exactly 0.5.
    tick (*editor, 0.0f, 5.0f);
    ASSERT_EQ (Probe::displayDuck (*editor), 0.5f);

    const auto image = paintWindow (*editor);
    EXPECT_EQ (at (image, 830, 493), Colors::panelLight);
    EXPECT_EQ (at (image, 830, 496), Colors::warning);
    EXPECT_EQ (at (image, 830, 559), Colors::warning);
    EXPECT_EQ (at (image, 830, 435), Colors::panelLight);
}

// A level far above 1 takes the trace out of the box, upwards and unclipped.
TEST_F (EditorPaint, LoudLevelsLeaveTheBox)
{
    ticks (3, 1.0e6f, 0.0f);
    const auto image = paintWindow (*editor);

    // The rise from the last quiet point (x 843.6) is all but vertical.
    EXPECT_TRUE (isTrace (at (image, 843, 100))) << describe (at (image, 843, 100));
    EXPECT_TRUE (isTrace (at (image, 843, 30))) << describe (at (image, 843, 30));
    EXPECT_FALSE (isTrace (at (image, 700, 100)));
}

// Levels far above 1, infinities and NaN published by a faulty host paint:
// the bars stop at their troughs.
TEST_F (EditorPaint, FaultyLevelsPaintBounded)
{
    setParameter ("AUTO", 1.0f);
    const float inputs[] = { 1.0e6f, 1.0e30f, std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN() };

    for (const auto input : inputs)
    {
        ticks (3, input, input);
        const auto image = paintWindow (*editor);

        EXPECT_NE (at (image, 830, 281), Colors::panelLight) << input;
        EXPECT_FALSE (near (at (image, 830, 276), Colors::meter, 20)) << input;
        EXPECT_EQ (at (image, 830, 431), Colors::warning) << input;
        EXPECT_NE (at (image, 830, 426), Colors::warning) << input;
    }
}
