/*
 * Checks the ten Colors palette constants against exact opaque ARGB words. It also checks the
 * translucent, brighter and darker variants that the drawing code derives from them with JUCE
 * colour operations. Each case goes through expectArgb, which compares the whole 32-bit word and
 * on a mismatch reports both colours.
 */
#include "PluginEditor.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
struct PaletteCase
{
    const char* name;
    juce::Colour colour;
    std::uint32_t expected;
};

void expectArgb (const PaletteCase& c)
{
    // The expected word goes through int only so toHexString can format it, which makes the
    // failure message show both sides as hex.
    EXPECT_EQ (c.colour.getARGB(), c.expected)
        << c.name << ": got " << c.colour.toDisplayString (true) << ", want "
        << juce::String::toHexString (static_cast<int> (c.expected));
}
} // namespace

TEST (Palette, TenOpaqueConstants)
{
    const PaletteCase cases[] = {
        { "background", Colors::background, 0xFF0A0E0D }, { "panel", Colors::panel, 0xFF141716 },
        { "panelLight", Colors::panelLight, 0xFF1A1F1D }, { "accent", Colors::accent, 0xFF00FFAA },
        { "accentDim", Colors::accentDim, 0xFF00CC88 },   { "text", Colors::text, 0xFFE0E5E3 },
        { "textDim", Colors::textDim, 0xFF8C9692 },       { "textVeryDim", Colors::textVeryDim, 0xFF505854 },
        { "meter", Colors::meter, 0xFF00D4FF },           { "warning", Colors::warning, 0xFFFF6B35 },
    };

    for (const auto& c : cases)
        expectArgb (c);
}

// The variants come from JUCE's own colour operations; alpha fractions round
// half to even (0.3 gives 76, not 77), brighter and darker truncate.
TEST (Palette, VariantsFromTheFrameworkOperations)
{
    // The alpha byte is the fraction times 255, rounded: 0.2 gives exactly 51 (0x33), 0.8 gives
    // 204 (0xCC) and 0.15 gives 38.25, so 38 (0x26). The RGB part stays as it was.
    const PaletteCase cases[] = {
        { "accent alpha 0.2", Colors::accent.withAlpha (0.2f), 0x3300FFAA },
        { "accent alpha 0.1", Colors::accent.withAlpha (0.1f), 0x1A00FFAA },
        { "accent alpha 0.3", Colors::accent.withAlpha (0.3f), 0x4C00FFAA },
        { "textVeryDim alpha 0.3", Colors::textVeryDim.withAlpha (0.3f), 0x4C505854 },
        { "accent alpha 0.8", Colors::accent.withAlpha (0.8f), 0xCC00FFAA },
        { "accent alpha 0.15", Colors::accent.withAlpha (0.15f), 0x2600FFAA },
        { "accent alpha 0", Colors::accent.withAlpha (0.0f), 0x0000FFAA },
        { "accent alpha 1", Colors::accent.withAlpha (1.0f), 0xFF00FFAA },
        { "background brighter 0.05", Colors::background.brighter (0.05f), 0xFF151918 },
        { "panel brighter 0.1", Colors::panel.brighter (0.1f), 0xFF292C2B },
        { "panel darker 0.3", Colors::panel.darker (0.3f), 0xFF0F1110 },
    };

    for (const auto& c : cases)
        expectArgb (c);
}
