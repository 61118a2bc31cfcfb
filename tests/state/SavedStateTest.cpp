#include "StateFixture.h"

#include <cstring>

using SavedState = StateFixture;

namespace
{
// Pieces around the numbers from 0 up: distinct names.
std::string numbered (const std::string& before, const std::string& after, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += before + std::to_string (i) + after;
    return result;
}
} // namespace

TEST_F (SavedState, FreshInstanceSavesTheKnownBlob)
{
    const auto block = save();

    ASSERT_EQ (block.getSize(), 239u);
    const auto* bytes = static_cast<const unsigned char*> (block.getData());
    EXPECT_EQ (0, std::memcmp (bytes, "\x56\x43\x32\x21\xE6\x00\x00\x00", 8));
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (bytes) + 8, 230), freshText);
    EXPECT_EQ (bytes[238], 0);

    EXPECT_EQ (save(), block);
    EXPECT_EQ (block, blobOf (freshText));
}

TEST_F (SavedState, SavingReplacesWhateverTheBlockHeld)
{
    juce::MemoryBlock block (5000, true);
    processor.getStateInformation (block);
    EXPECT_EQ (block, blobOf (freshText));
}

TEST_F (SavedState, WritesEachValueAsItsNumberText)
{
    const struct { const char* id; float raw; const char* text; } cases[] = {
        { "WET", 0.5f, R"(<PARAM id="WET" value="0.5"/>)" },
        { "DECAY", 2.35f, R"(<PARAM id="DECAY" value="2.349999904632568"/>)" },
        { "DECAY", 0.1f, R"(<PARAM id="DECAY" value="0.1000000014901161"/>)" },
        { "DECAY", 6.0f, R"(<PARAM id="DECAY" value="6.0"/>)" },
        { "AUTO", 1.0f, R"(<PARAM id="AUTO" value="1.0"/>)" },
        { "MODE", 2.0f, R"(<PARAM id="MODE" value="2.0"/>)" },
        { "WIDTH", 0.0f, R"(<PARAM id="WIDTH" value="0.0"/>)" },
    };

    for (const auto& c : cases)
    {
        set (c.id, c.raw);
        EXPECT_NE (savedText().find (c.text), std::string::npos) << c.text << "\n" << savedText();
    }

    EXPECT_EQ (savedText().find ('\n'), std::string::npos);
}

TEST_F (SavedState, SavingChangesNoParameterAndTellsTheHostNothing)
{
    set ("WET", 0.7f);
    reported.clear();
    const auto before = values();

    save();
    save();

    EXPECT_EQ (values(), before);
    EXPECT_TRUE (reported.empty());
}

TEST_F (SavedState, RestoringTheFreshBlobChangesNothing)
{
    const auto fresh = save();
    restore (fresh);

    EXPECT_TRUE (reported.empty());
    EXPECT_EQ (save(), fresh);
}

// Blobs that must be refused: the parameters, the host and the next save all
// see the state from before.
TEST_F (SavedState, RefusedBlobsChangeNothing)
{
    set ("WET", 0.7f);
    set ("MODE", 2.0f);
    const auto before = values();
    const auto beforeBlob = save();
    reported.clear();

    const auto valid = blobOf (withHeader (R"(<PARAMETERS><PARAM id="WET" value="0.1"/></PARAMETERS>)"));

    auto withByte = [&] (size_t offset, char byte) {
        auto copy = valid;
        static_cast<char*> (copy.getData())[offset] = byte;
        return copy;
    };

    const auto deep = repeated ("<a>", 200000);

    const struct { const char* name; juce::MemoryBlock blob; } cases[] = {
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock (valid.getData(), 8) },
        { "reversed magic", [&] { auto c = valid; std::memcpy (c.getData(), "\x21\x32\x43\x56", 4); return c; }() },
        { "length zero", [&] { auto c = valid; std::memset (c.begin() + 4, 0, 4); return c; }() },
        { "length negative", withByte (7, '\x80') },
        { "zero at offset 8", withByte (8, 0) },
        { "malformed", blobOf ("<PARAMETERS><PARAM id=\"WET\" value=\"0.1\"></PARAMETERS>") },
        { "no element", blobOf (R"(<?xml version="1.0" encoding="UTF-8"?> )") },
        { "plain text", blobOf ("WET=0.1") },
        { "not UTF-8", blobOf (withHeader ("<PARAMETERS><PARAM id=\"WET\" value=\"0.1\"/>\xF0")) },
        { "entity declarations",
          blobOf (R"(<!DOCTYPE P [<!ENTITY x "&x;&x;">]><PARAMETERS><PARAM id="WET" value="&x;"/></PARAMETERS>)") },
        { "nested far too deep", blobOf (deep) },
        { "character reference cut off by the end",
          blobOf (withHeader (R"(<PARAMETERS><PARAM id="WET" value="0.1"/>&#x)")) },
        // the parser reads the entity name "<a>&#x12" as markup of its own
        { "character reference cut off by the end of an entity name",
          blobOf (withHeader (R"(<PARAMETERS><PARAM id="WET" value="0.1"/>&<a>&#x12;</PARAMETERS>)")) },
        { "processing instruction inside",
          blobOf (withHeader (R"(<PARAMETERS><?pi x?><PARAM id="WET" value="0.1"/></PARAMETERS>)")) },
        { "a second declaration after blanks",
          blobOf (" \n" + withHeader (withHeader (R"(<PARAMETERS><PARAM id="WET" value="0.1"/></PARAMETERS>)"))) },
        { "text before the declaration",
          blobOf ("x" + withHeader (R"(<PARAMETERS><PARAM id="WET" value="0.1"/></PARAMETERS>)")) },
        { "a comment before the declaration",
          blobOf ("<!-- -->" + withHeader (R"(<PARAMETERS><PARAM id="WET" value="0.1"/></PARAMETERS>)")) },
        { "processing instruction inside, after blanks",
          blobOf ("  " + withHeader (R"(<PARAMETERS><?pi x?>x<PARAM id="WET" value="0.1"/></PARAMETERS>)")) },
        // the parser would search, copy or append the same stretch again and
        // again, for minutes on a state of a megabyte
        { "a & that no ; ends, again and again",
          blobOf (withHeader (R"(<PARAMETERS><PARAM id="WET" value="0.1"/>)" + std::string (20000, '&') + "</PARAMETERS>")) },
        // the parser's error in the markup of the entity name is undone by
        // its note of the unknown entity after it
        { "every & inside an entity name that holds markup",
          blobOf (withHeader (R"(<PARAMETERS><PARAM id="WET" value="0.1"/>&<a>)" + std::string (10000, '&') + ";&zz;</PARAMETERS>")) },
        { "references all through a long value",
          blobOf (withHeader (R"(<PARAMETERS><PARAM id="WET" value="0.1" note=")" + repeated ("&amp;", 100000) + "\"/></PARAMETERS>")) },
        { "a closing tag without its > under deep nesting",
          blobOf (withHeader (R"(<PARAMETERS><PARAM id="WET" value="0.1"/>)" + repeated ("<a>", 255) + "</" + std::string (200000, 'x'))) },
        // the framework's trees would take as long to build, and each save
        // as long to copy and let go
        { "a wide level under deep nesting",
          blobOf (withHeader (R"(<PARAMETERS><PARAM id="WET" value="0.1"/>)" + repeated ("<a>", 254) + repeated ("<P/>", 5000)
                              + repeated ("</a>", 254) + "</PARAMETERS>")) },
        { "more distinct names than any state holds",
          blobOf (withHeader (R"(<PARAMETERS><PARAM id="WET" value="0.1"/>)" + numbered ("<t", "/>", 8193) + "</PARAMETERS>")) },
        { "more attributes on one element than any state holds",
          blobOf (withHeader (R"(<PARAMETERS><PARAM id="WET" value="0.1")" + numbered (" a", "=\"\"", 1025) + "/></PARAMETERS>")) },
    };

    for (const auto& c : cases)
    {
        restore (c.blob);
        EXPECT_EQ (values(), before) << c.name;
        EXPECT_TRUE (reported.empty()) << c.name;
        EXPECT_EQ (save(), beforeBlob) << c.name;
    }
}

// Large states, and states that the parser reads loosely, far from the
// limits on what a restore may cost: restored and written back as they were
// read, or in the plug-in's own spelling where they were not.
TEST_F (SavedState, LargeStatesWithinTheLimitsAreWrittenBackAsRead)
{
    const auto entries = freshText.substr (freshText.find ("<PARAM "), freshText.rfind ("</") - freshText.find ("<PARAM "));
    auto root = [&] (const std::string& inside) { return withHeader ("<PARAMETERS>" + entries + inside + "</PARAMETERS>"); };

    const struct { const char* name; std::string text, saved; } cases[] = {
        { "a thousand entries of no parameter",
          root (numbered (R"(<ENTRY id="x)", R"(" value="0.5"/>)", 1000)), {} },
        { "a thousand distinct tags", root (numbered ("<t", "/>", 1000)), {} },
        { "1024 attributes on one element", root ("<MANY" + numbered (" a", "=\"1\"", 1024) + "/>"), {} },
        { "2000 references in one value", root (R"(<N note=")" + repeated ("&amp;", 2000) + R"("/>)"), {} },
        { "3000 characters beyond ASCII in one value", root (R"(<N note=")" + repeated ("&#233;", 3000) + R"("/>)"), {} },
        { "100 elements 256 levels deep",
          root (repeated ("<a>", 254) + repeated ("<P/>", 100) + repeated ("</a>", 254)), {} },
        { "one attribute 40000 times, on the root",
          withHeader ("<PARAMETERS" + repeated (R"( a="1")", 40000) + ">" + entries + "</PARAMETERS>"),
          withHeader (R"(<PARAMETERS a="1">)" + entries + "</PARAMETERS>") },
        { "a & that a ; ends, all through the text",
          root ("<N>" + repeated ("a&b;", 20000) + "</N>"), root ("<N/>") },
        { "a closing tag cut short at the end", root ("").substr (0, root ("").size() - 1), root ("") },
    };

    for (const auto& c : cases)
    {
        restore (blobOf (c.text));
        EXPECT_EQ (savedText(), c.saved.empty() ? c.text : c.saved) << c.name;
        EXPECT_TRUE (reported.empty()) << c.name;

        restore (blobOf (freshText));
    }
}

// Nesting that a reader of the text misses unless it reads it as the
// framework's parser does: 300 levels hidden behind a quote, an odd spelling
// or an odd reference, each closed again so that the parser reads the whole
// text without an error, beside a WET entry that would otherwise restore.
TEST_F (SavedState, HiddenNestingIsRefused)
{
    const auto nest = repeated ("<x>", 300) + repeated ("</x>", 300);
    const std::string wet = R"(<PARAM id="WET" value="0.9"/>)";
    auto root = [&] (const std::string& children) { return withHeader ("<PARAMETERS>" + wet + children + "</PARAMETERS>"); };

    const struct { const char* name; std::string text; } cases[] = {
        { "a double quote after an unquoted value", root ("<a b=c \"" + nest + "\"/>") },
        { "a single quote after an unquoted value", root ("<a b=c '" + nest + "'/>") },
        // the parser's error at the quote is undone by its note of the
        // unknown entity that follows
        { "a quote where an attribute name belongs", root ("<a \"" + nest + "\"/>&zz;") },
        { "a quote in a closing tag", root ("<a></a \"" + nest + "\">") },
        { "a quote in a comment inside a tag", root ("<a <!-- \" --> b=\"1\">" + nest + "\"</a>") },
        { "a character reference that takes the < of the closing tag after it",
          root (repeated ("<x>&#x</x>", 300) + repeated ("</x>", 300) + ";") },
        { "an over-long spelling of <", root (repeated ("\xC0\xBCx>", 300) + repeated ("\xC0\xBC/x>", 300)) },
    };

    for (const auto& c : cases)
    {
        set ("WET", 0.3f);
        const auto before = save();
        reported.clear();

        restore (blobOf (c.text));

        EXPECT_FLOAT_EQ (value ("WET"), 0.3f) << c.name;
        EXPECT_TRUE (reported.empty()) << c.name;
        EXPECT_EQ (save(), before) << c.name;
    }
}

// The length field only bounds the text; a missing terminator or a zero
// byte inside the text end it just as the written blob would.
TEST_F (SavedState, TextEndsAtTheDataOrTheFirstZeroByte)
{
    const auto text = withHeader (R"(<PARAMETERS><PARAM id="WET" value="0.5"/></PARAMETERS>)");

    auto blobWithLength = [&] (juce::uint32 length, const std::string& body) {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt (static_cast<int> (length));
        out.write (body.data(), body.size());
        return out.getMemoryBlock();
    };

    const struct { const char* name; juce::MemoryBlock blob; } cases[] = {
        { "length past the end", blobWithLength (100000, text) },
        { "length counting the zero", blobWithLength ((juce::uint32) text.size() + 1, text + '\0') },
        { "no terminating zero", blobWithLength ((juce::uint32) text.size(), text) },
        { "zero inside the text", blobWithLength (100, text + std::string ("\0<junk", 6)) },
    };

    for (const auto& c : cases)
    {
        set ("WET", 0.1f);
        restore (c.blob);
        EXPECT_FLOAT_EQ (value ("WET"), 0.5f) << c.name;
    }
}

// Blanks in front of the declaration are skipped, as the parser does.
TEST_F (SavedState, BlanksBeforeTheDeclarationAreSkipped)
{
    const auto text = withHeader (R"(<PARAMETERS><PARAM id="WET" value="0.5"/></PARAMETERS>)");

    for (const auto* blanks : { "   ", "\n", " \t\r\n \n" })
    {
        set ("WET", 0.1f);
        restore (blobOf (blanks + text));
        EXPECT_FLOAT_EQ (value ("WET"), 0.5f) << testing::PrintToString (std::string (blanks));
    }
}
