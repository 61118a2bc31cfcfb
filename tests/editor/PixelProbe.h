#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <cstdlib>

// Renders components with JUCE's software renderer and reads pixels back.
namespace PixelProbe
{
// The component painted alone (children included) onto an opaque base, so
// that translucent drawing shows as its blend over a known colour.
inline juce::Image render (juce::Component& component, juce::Colour base = juce::Colours::black)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()),
                       true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (base);
    component.paintEntireComponent (g, true);
    return image;
}

inline juce::Colour at (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

inline std::uint32_t argb (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

// The colour that source drawn at full coverage over an opaque base leaves.
inline juce::Colour over (juce::Colour base, juce::Colour source)
{
    return base.overlaidWith (source);
}

// Per channel within tolerance; blending rounds by a step or two.
inline bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

// How many pixels of the area hold exactly this colour.
inline int count (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int matches = 0;

    for (auto y = area.getY(); y < area.getBottom(); ++y)
        for (auto x = area.getX(); x < area.getRight(); ++x)
            matches += image.getPixelAt (x, y) == colour ? 1 : 0;

    return matches;
}

inline std::string describe (juce::Colour c)
{
    return c.toDisplayString (true).toStdString();
}
} // namespace PixelProbe
