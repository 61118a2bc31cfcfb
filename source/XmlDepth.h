#pragma once

#include <juce_core/juce_core.h>

// What the framework's XML parser (juce::parseXML in JUCE 7.0.5, which
// recurses once per open element) can make of a text, found without
// recursion. The text is read as the parser reads it for as long as it keeps
// to plain markup: tags with quoted values, text, comments, CDATA, the five
// named references and well-formed character references. From the first
// thing that the parser reads loosely or in a way of its own (a value without
// quotes, a stray character in a tag, any other reference, and everything
// after the root) each later "<" that can open an element counts as one more
// level.
struct XmlDepth
{
    // Never fewer than the levels of elements that the parser can have open
    // at once on this text, whether or not it reads the text without an
    // error (as long as it stays inside the text: see the state reader's
    // refusal of cut-off character references); exactly that many for plain
    // markup.
    int levels = 0;

    // A "<!" that opens neither a comment nor CDATA where the parser may
    // read it as markup: a document type declaration, whose entities the
    // parser would expand, or something that looks like one.
    bool hasDeclaration = false;
};

// The text exactly as it goes to the parser.
XmlDepth measureXmlDepth (const juce::String& text);
