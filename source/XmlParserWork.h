#pragma once

#include <juce_core/juce_core.h>

// How much work the framework's XML parser (juce::parseXML in JUCE 7.0.5)
// does on a text, found by following its reading step by step without
// building anything, and in time linear in the text however long the parser
// itself would take. The parser's costs that can grow faster than the text
// are all counted: its searches for the ";" that ends a reference, the ">"
// that ends a closing tag or the end of a comment, which it may repeat over
// the same stretch of text; the attribute values it grows one piece at a
// time, each piece copying the value so far; and the names it adds to the
// framework's sorted string pool, each new one moving those already there.
// Beside that, what the tree it builds costs the framework's trees: a node
// added to a tree, or let go of, tells its every ancestor or its every
// descendant.

struct XmlParserLimits
{
    juce::int64 steps = 0; // see XmlParserWork::steps
    int names = 0;         // distinct tag and attribute names
    int levels = 0;        // elements open at once
    juce::int64 ancestors = 0; // see XmlParserWork::ancestors
};

struct XmlParserWork
{
    // The parser's running time, in steps of reading one character: each
    // character that it steps over, searches through or copies counts once
    // each time, and a character that it copies along with a whole block of
    // memory much less.
    juce::int64 steps = 0;

    // Distinct tag and attribute names.
    int names = 0;

    // The ancestors of every element of the tree, added up.
    juce::int64 ancestors = 0;

    // Whether the walk followed the parser to its end within the limits. It
    // stops early at the first limit exceeded, at a document type
    // declaration (whose entities the parser would expand), and where the
    // parser would read past the end of its text.
    bool withinLimits = true;

    // What the parser makes of the text, as far as the walk went: whether it
    // returns an element, and the elements, their attributes and the
    // characters of their values in the tree it builds, and the deepest
    // element's level (the root's is 1).
    bool parses = false;
    int levels = 0;
    int elements = 0;
    int attributes = 0;
    juce::int64 valueCharacters = 0;
};

// The text exactly as it goes to the parser.
XmlParserWork measureParserWork (const juce::String& text, const XmlParserLimits& limits);
