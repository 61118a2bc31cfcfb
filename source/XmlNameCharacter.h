#pragma once

#include <juce_core/juce_core.h>

// The characters that the framework's XML parser takes into tag and
// attribute names.
inline bool isXmlNameCharacter (juce::juce_wchar c)
{
    if (c < 128)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
               || c == ':' || c == '.';

    return c >= 160 && juce::CharacterFunctions::isLetterOrDigit (c);
}
