/*
 * Tests measureXmlDepth against the framework's parser and the state blob reader and writer.
 * Random markup soup and hand-built tricky texts check that, wherever juce::parseXML succeeds, the
 * measured level count is at least the depth of the tree it built. Trees written by writeStateBlob
 * at depths up to 256, some with wide levels and awkward characters in values, must measure
 * exactly their depth and read back equivalent, while a tree 257 levels deep must read back
 * invalid.
 */
#include "MarkupSoup.h"
#include "StateBlob.h"
#include "XmlDepth.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Counts element levels, skipping text elements; a lone element is 1 and each nested element adds
// one.
int depthOf (const juce::XmlElement& element)
{
    int deepest = 0;

    for (const auto* child : element.getChildIterator())
        if (! child->isTextElement())
            deepest = std::max (deepest, depthOf (*child));

    return deepest + 1;
}

int depthOf (const juce::ValueTree& tree)
{
    int deepest = 0;

    for (const auto& child : tree)
        deepest = std::max (deepest, depthOf (child));

    return deepest + 1;
}

// Where the parser reads the text without an error, the reader's count is
// at least the depth of the tree it built.
void expectCovers (const juce::String& text, int& parsed)
{
    // Only texts the parser accepts are checked; parsed tallies them so callers can check how many
    // were.
    if (const auto xml = juce::parseXML (text))
    {
        ++parsed;
        // The measure may overcount but must never fall below the parser's depth.
        EXPECT_GE (measureXmlDepth (text).levels, depthOf (*xml)) << text;
    }
}
} // namespace

TEST (XmlDepth, NeverBelowTheParsersDepth)
{
    // Fragments handed to markupSoup, including comment, CDATA, entity and quote pieces that can
    // hide or fake tags.
    const MarkupPieces pieces {
        { "<a", "<b", "<a>", "<b>", ">", "/>", "</a>", "</b>", "</", "<", " ", "\t", "\n", " b=", "=", "c", "\"", "'",
          "<!--", "-->", "<![CDATA[", "]]>", "<!x", "text", "&amp;", "&LT;", "&#60;", "&#x3C;", "&zz;", "&", ";",
          "&#x", "&#1", "\xc3\xa9", "-", ":", "/" },
        { "<a>", "<b c=\"1\">", "<a d='2' e = \"'\">" },
        { "<c/>", "<d f=\"/>\" g='</a>'/>", "text", "<!-- </a> -->", "<![CDATA[</a>]]>", "&amp;", "&#60;" },
    };

    juce::Random random (15);
    int parsed = 0;

    // Only texts that isSafeForTheParser accepts reach juce::parseXML.
    for (int round = 0; round < 200000; ++round)
        if (const auto text = markupSoup (random, round, pieces); isSafeForTheParser (text))
            expectCovers (text, parsed);

    // Requires more than 40000 of the 200000 rounds to parse, so the check covers enough cases.
    EXPECT_GT (parsed, 40000);
}

// Shapes that hide three levels or more from a quick look, each read by the
// parser without an error.
TEST (XmlDepth, FindsTheParsersNesting)
{
    // Each text's elements nest at least four deep: the root plus three x levels.
    const char* texts[] = {
        "<r><a b=c \"<x><x><x>\"/></x></x></x></r>",
        "<r><a b=c '<x><x><x>'/></x></x></x></r>",
        "<r><a \"<x><x><x>\"/>&zz;</x></x></x></r>",
        "<r><a></a \"<x><x><x><x>\"></x></x></x></r>",
        "<r><a <!-- \" --> b=\"1\"><x><x><x>\"</x></x></x></a></r>",
        "<r><x>&#x</x><x>&#x</x><x>&#x</x>;</x></x></x></r>",
        "<r><a b=\"</a>\"><x b='/>'><x><x></x></x></x></a></r>",
        "<r><a b=\">\"><x><!-- </x> --><x><![CDATA[</x>]]><x></x></x></x></a></r>",
        "<r>&<x><x><x>;&zz;</r>",
        "<r>< x>< x>< x></x></x></x></r>",
        "<?xml version=\"1.0\"?><!-- <r> --><r><x><x><x></x></x></x></r>",
    };

    for (const auto* text : texts)
    {
        int parsed = 0;
        expectCovers (text, parsed);
        // Each text must parse, or the depth check above would not have run.
        EXPECT_EQ (parsed, 1) << text;
        EXPECT_GE (measureXmlDepth (text).levels, 4) << text;
    }
}

// Whatever the framework's writer makes of a tree, deep or wide, with any
// characters in its values, reads back as that tree.
TEST (XmlDepth, EveryWrittenTreeIsReadBack)
{
    juce::Random random (256);
    // Quotes, markup characters, control codes 1, 31 and 127, and characters outside the BMP
    // exercise the writer's escaping.
    const juce::juce_wchar characters[] = { '"', '\'', '<', '>', '&', '/', '=', '!', '-', '[', ']', ';', '#', '?', ' ',
                                            '\t', '\n', '\r', 1, 31, 127, 0xe9, 0x2028, 0x1f600, 'x' };

    auto value = [&] {
        juce::String s;
        for (int i = random.nextInt (12); --i >= 0;)
            s += juce::String::charToString (characters[random.nextInt ((int) std::size (characters))]);
        return s;
    };

    auto element = [&] (const char* type) {
        juce::ValueTree tree (type);
        for (int i = random.nextInt (3); --i >= 0;)
            tree.setProperty (juce::Identifier ("v" + juce::String (i)), value(), nullptr);
        return tree;
    };

    // 255 and 256 sit at the limit, just below the 257 levels OneLevelTooDeepIsRefused builds.
    for (const auto depth : { 1, 2, 100, 255, 256 })
    {
        juce::ValueTree root = element ("PARAMETERS");
        auto innermost = root;

        for (int level = 1; level < depth; ++level)
        {
            // Shallow trees get up to 399 siblings per level, deep ones up to 3, keeping the
            // deepest trees small.
            for (int i = random.nextInt (depth < 10 ? 400 : 4); --i >= 0;)
                innermost.appendChild (element ("PARAM"), nullptr);

            // The chain's tag name uses '.', '-', ':' and '_' so that name characters go through
            // the writer.
            auto child = element ("x.y-z:1_");
            innermost.appendChild (child, nullptr);
            innermost = child;
        }

        juce::MemoryBlock blob;
        writeStateBlob (root, blob);

        // Cuts out the XML text the same way savedText does: skip 8 bytes and drop the last.
        const auto text = juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8,
                                                  static_cast<int> (blob.getSize()) - 9);
        const auto measured = measureXmlDepth (text);
        EXPECT_EQ (measured.levels, depth);
        // The written text has no XML declaration.
        EXPECT_FALSE (measured.hasDeclaration);

        const auto read = readStateBlob (blob.getData(), static_cast<int> (blob.getSize()));
        EXPECT_TRUE (read.isEquivalentTo (root)) << depth;
        EXPECT_EQ (depthOf (read), depth);
    }
}

TEST (XmlDepth, OneLevelTooDeepIsRefused)
{
    juce::ValueTree root ("PARAMETERS");
    auto innermost = root;

    // 256 appended levels under the root make 257, one more than the deepest tree read back above.
    for (int level = 1; level < 257; ++level)
    {
        juce::ValueTree child ("x");
        innermost.appendChild (child, nullptr);
        innermost = child;
    }

    juce::MemoryBlock blob;
    writeStateBlob (root, blob);
    EXPECT_FALSE (readStateBlob (blob.getData(), static_cast<int> (blob.getSize())).isValid());
}
