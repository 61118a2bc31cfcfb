#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Texts to read as the framework's XML parser reads them: token soups, and
// plain markup with tokens dropped in anywhere, so that each way the parser
// reads a quote, a value without quotes, a comment, CDATA, a reference or a
// stray character comes in every order. Every seventh text starts with the
// XML declaration; all but every fifth end with closing tags for whatever
// may still be open, so that more of them read without an error.
struct MarkupPieces
{
    std::vector<const char*> tokens;  // dropped in anywhere
    std::vector<const char*> opening; // start tags
    std::vector<const char*> inside;  // whole pieces of content
};

inline juce::String markupSoup (juce::Random& random, int round, const MarkupPieces& pieces)
{
    auto any = [&] (const std::vector<const char*>& list) {
        return juce::String::fromUTF8 (list[static_cast<size_t> (random.nextInt (static_cast<int> (list.size())))]);
    };

    juce::String text (round % 7 == 0 ? "<?xml version=\"1.0\"?> <a" : "<a");
    auto open = 1;

    if (round % 2 == 0)
    {
        for (auto i = random.nextInt (20); i >= 0; --i)
            text += any (pieces.tokens);
    }
    else
    {
        text += ">";

        for (auto i = random.nextInt (20); i >= 0; --i)
        {
            if (const auto kind = random.nextInt (3); kind == 0)
                text += any (pieces.inside);
            else if (kind == 1 || open == 1)
                text += any (pieces.opening), ++open;
            else
                text += "</a>", --open;
        }

        for (auto i = random.nextInt (3); i >= 0; --i)
        {
            const auto at = random.nextInt (text.length() + 1);
            text = text.substring (0, at) + any (pieces.tokens) + text.substring (at);
        }
    }

    if (round % 5 != 0)
        text += juce::String::repeatedString ("</a>", 20);

    return text;
}

// What the parser can be given in a test: no "<?" but at the start (it can
// go round in circles on it), no document type declaration (it would expand
// its entities) and no hexadecimal reference whose digits run into a ";" or
// the end (inside an entity name, or at the end, it reads past the end of
// its text). The state reader refuses all three before the parser sees them.
inline bool isSafeForTheParser (const juce::String& text)
{
    if (text.indexOf (1, "<?") >= 0 || text.contains ("<!DOCTYPE"))
        return false;

    for (auto at = text.indexOf ("&#x"); at >= 0; at = text.indexOf (at + 1, "&#x"))
    {
        auto end = at + 3;
        while (juce::CharacterFunctions::getHexDigitValue (text[end]) >= 0)
            ++end;

        if (text[end] == 0 || text[end] == ';')
            return false;
    }

    return true;
}
