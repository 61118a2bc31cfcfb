/*
 * Checks measureParserWork against juce::parseXML in three ways. On a seeded soup of markup, the
 * walk must agree with the parser on whether an element comes back and, where one does, on every
 * count of the tree that treeOf rebuilds from it. For doubled inputs, the walk's step count must
 * grow about four times for each shape marked quadratic and about twice for the rest. With tight
 * limits, it must report itself out of limits exactly where each limit is first crossed.
 */
#include "MarkupSoup.h"
#include "XmlParserWork.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Far beyond what any text of these tests takes.
constexpr XmlParserLimits generous { 1 << 30, 1 << 30, 1 << 30, 1 << 30 };

// Counts of a parsed tree in the same terms as the walk's result, so that the two can be compared
// field by field.
struct Tree
{
    // levels is the deepest nesting, with the root at 1; elements and attributes are totals over
    // the whole tree.
    int levels = 0, elements = 0, attributes = 0;
    // valueCharacters sums the lengths of attribute values as the parser decoded them; ancestors
    // sums, over every element, the number of elements that enclose it.
    juce::int64 valueCharacters = 0, ancestors = 0;
};

// level is the depth of element. For example, <r><a/><b><c/></b></r> gives levels 3, elements 4
// and ancestors 0+1+1+2 = 4.
Tree treeOf (const juce::XmlElement& element, int level = 1)
{
    // The element itself: one element at depth level, with level - 1 elements around it.
    Tree tree { level, 1, element.getNumAttributes(), 0, level - 1 };

    for (int i = 0; i < element.getNumAttributes(); ++i)
        tree.valueCharacters += element.getAttributeValue (i).length();

    for (const auto* child : element.getChildIterator())
    {
        // Text children add nothing to any count.
        if (child->isTextElement())
            continue;

        const auto below = treeOf (*child, level + 1);
        // Depth is taken as a maximum over the children; every other count is summed.
        tree.levels = std::max (tree.levels, below.levels);
        tree.elements += below.elements;
        tree.attributes += below.attributes;
        tree.valueCharacters += below.valueCharacters;
        tree.ancestors += below.ancestors;
    }

    return tree;
}

// The walk says whether the parser returns an element and, where it does,
// describes the very tree that it builds.
void expectSameReading (const juce::String& text, int& parsed)
{
    // Generous limits, so that any mismatch below comes from how the text was read and not from a
    // walk that was cut short.
    const auto work = measureParserWork (text, generous);
    const auto xml = juce::parseXML (text);

    // ASSERTs here only leave this helper; the caller checks HasFatalFailure to stop the whole
    // test.
    ASSERT_TRUE (work.withinLimits) << text;
    ASSERT_EQ (work.parses, xml != nullptr) << text;

    if (xml == nullptr)
        return;

    // parsed counts the texts that gave a tree, for the floor at the end of the first test.
    ++parsed;
    const auto tree = treeOf (*xml);
    EXPECT_EQ (work.levels, tree.levels) << text;
    EXPECT_EQ (work.elements, tree.elements) << text;
    EXPECT_EQ (work.attributes, tree.attributes) << text;
    EXPECT_EQ (work.valueCharacters, tree.valueCharacters) << text;
    EXPECT_EQ (work.ancestors, tree.ancestors) << text;
}

juce::String repeated (const char* piece, int times)
{
    return juce::String::repeatedString (piece, times);
}
} // namespace

// Beside every way of reading markup, an entity name that holds markup, line
// ends in text and texts that stop short.
TEST (XmlParserWork, ReadsAsTheParserReads)
{
    // Three lists of pieces for markupSoup. The first holds single tokens, among them malformed
    // references and stray brackets. The second holds opening tags with attributes. The third
    // holds whole pieces of content.
    const MarkupPieces pieces {
        { "<a", "<b", "<a>", "<b>", ">", "/>", "</a>", "</b>", "</", "<", " ", "\t", "\n", "\r", "\r\n", " b=", "=", "c",
          "\"", "'", "<!--", "-->", "<![CDATA[", "]]>", "<!x", "text", "&amp;", "&LT;", "&quot;", "&apos;", "&gt;",
          "&#60;", "&#x3C;", "&#0;", "&#4294967296;", "&#12345678901234;", "&#1a;", "&#;", "&#x;", "&#xZ", "&#xFFFFFFFF;",
          "&zz;", "&<", "&", ";", "&#x", "&#1", "\xc3\xa9", "-", ":", "/", "<?xml a?>" },
        { "<a>", "<b c=\"1\">", "<a d='2' e = \"'\">", "<a f=\"&amp;&lt;x&#65;&zz;y\">" },
        { "<c/>", "<d f=\"/>\" g='</a>'/>", "text", "<!-- </a> -->", "<![CDATA[</a>]]>", "&amp;", "&#60;",
          "&<e g=\"&amp;&#65;\"/>;", "&<e><e/>;", "\r\nline\r\nend\r", "a\rb\r" },
    };

    // A fixed seed gives every run the same texts, so a failing text comes back on the next run.
    juce::Random random (18);
    int parsed = 0, tried = 0;

    for (int round = 0; round < 200000; ++round)
    {
        // Texts that isSafeForTheParser rejects are skipped and are not counted in tried.
        if (const auto text = markupSoup (random, round, pieces); isSafeForTheParser (text))
        {
            ++tried;
            expectSameReading (text, parsed);

            // Stops at the first mismatch rather than reporting the same fault for thousands of
            // texts.
            if (HasFatalFailure())
                return;
        }
    }

    // The floors make sure that the filter and the soup still leave a broad set of texts compared.
    EXPECT_GT (tried, 120000);
    EXPECT_GT (parsed, 30000);
}

// The walk counts what the parser's time grows with: where a shape makes
// the parser search, copy or append over the same stretch again and again,
// twice the text is about four times the steps; elsewhere about twice.
TEST (XmlParserWork, CountsWhatGrowsFasterThanTheText)
{
    // Each shape builds its text from n. The depth-100 end tag stays linear because its depth is
    // fixed, while the n / 4 variant makes the depth grow with n.
    const struct { const char* name; juce::String (*text) (int); bool quadratic; } shapes[] = {
        { "& with no ; after it", [] (int n) { return "<r>" + repeated ("&", n) + "</r>"; }, true },
        { "& in an entity name", [] (int n) { return "<r>&<a>" + repeated ("&", n) + ";</r>"; }, true },
        { "references in one value", [] (int n) { return "<r a=\"" + repeated ("&amp;", n) + "\"/>"; }, true },
        { "unknown entities in one value", [] (int n) { return "<r a=\"" + repeated ("x&z;", n) + "\"/>"; }, true },
        { "unclosed end tag 100 deep",
          [] (int n) { return "<r>" + repeated ("<a>", 99) + "</" + repeated ("x", n); }, false },
        { "an unclosed end tag as deep as the text",
          [] (int n) { return "<r>" + repeated ("<a>", n / 4) + "</" + repeated ("x", n); }, true },
        { "plain entries",
          [] (int n) { return "<r>" + repeated ("<P id=\"x\" value=\"0.5\"/>", n) + "</r>"; }, false },
        { "one reference in each value",
          [] (int n) { return "<r>" + repeated ("<P value=\"a &amp; b\"/>", n) + "</r>"; }, false },
        { "; after each &", [] (int n) { return "<r>" + repeated ("&x;", n) + "</r>"; }, false },
        { "comments", [] (int n) { return "<r>" + repeated ("<!-- c -->", n) + "</r>"; }, false },
        { "a long value", [] (int n) { return "<r a=\"" + repeated ("x", n) + "\"/>"; }, false },
    };

    for (const auto& shape : shapes)
    {
        const auto once = measureParserWork (shape.text (1000), generous).steps;
        const auto twice = measureParserWork (shape.text (2000), generous).steps;
        // growth is the steps at n = 2000 over those at n = 1000. The thresholds 3.5 and 2.5 sit
        // between 4 and 2, leaving room for fixed costs such as the <r> wrapper.
        const auto growth = static_cast<double> (twice) / static_cast<double> (once);

        if (shape.quadratic)
            EXPECT_GT (growth, 3.5) << shape.name;
        else
            EXPECT_LT (growth, 2.5) << shape.name;
    }
}

// The walk stops at its first limit, however long the parser would go on.
TEST (XmlParserWork, StopsAtItsLimits)
{
    const auto bare = "<r>" + repeated ("&", 100000) + "</r>";
    // Six names in all (r, a1, a2, a3, b1, b2), so a names limit of 5 is crossed and 6 is not.
    const auto names = "<r a1=\"\" a2=\"\" a3=\"\"><b1/><b2/></r>";
    // 300 unclosed levels: a limit of 299 is crossed and 300 is not.
    const auto deep = repeated ("<a>", 300);
    // Ancestors add up as 0 for r, 1 and 2 for the two a elements, and 3 for each of the 100 b
    // elements: 303 in all.
    const auto wide = "<r><a><a>" + repeated ("<b/>", 100) + "</a></a></r>";

    const struct { const char* name; juce::String text; XmlParserLimits limits; bool within; } cases[] = {
        { "steps", bare, { 1000000, 100, 100, 1000 }, false },
        { "steps enough", "<r>" + repeated ("&", 100) + "</r>", { 1000000, 100, 100, 1000 }, true },
        { "names", names, { 1000000, 5, 100, 1000 }, false },
        { "names enough", names, { 1000000, 6, 100, 1000 }, true },
        { "levels", deep, { 1000000, 100, 299, 100000 }, false },
        { "levels enough", deep, { 1000000, 100, 300, 100000 }, true },
        { "ancestors", wide, { 1000000, 100, 100, 302 }, false },
        { "ancestors enough", wide, { 1000000, 100, 100, 303 }, true },
        { "a document type declaration", "<!DOCTYPE r><r/>", generous, false },
        { "a reference that runs into the end", "<r>&#x12", generous, false },
        { "a reference that runs into the end of an entity name", "<r>&<a>&#x12;</r>", generous, false },
        // the parser goes round in circles on it
        { "an instruction before text", "<r><?x?>y</r>", { 1000000, 100, 100, 1000 }, false },
    };

    for (const auto& c : cases)
    {
        const auto work = measureParserWork (c.text, c.limits);
        EXPECT_EQ (work.withinLimits, c.within) << c.name;
        // Whatever the text, the walk may pass its step limit by at most 100.
        EXPECT_LE (work.steps, c.limits.steps + 100) << c.name;
    }
}
