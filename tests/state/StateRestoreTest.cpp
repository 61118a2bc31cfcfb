/*
 * Restores hand-written XML into processor instances and checks three outcomes: the resulting
 * parameter values, which parameters the host heard of, and the text of the next save. The table
 * test gives each case a fresh StateProbe, overlays the case's expectations on the defaults, and
 * compares the notification names as a set. The later tests reuse one fixture instance across
 * several steps: absent entries resetting changed parameters, a kept value text surviving until
 * its parameter moves, and a restore of just-saved state producing no notifications and identical
 * bytes.
 */
#include "StateFixture.h"

#include <cmath>
#include <set>

namespace
{
// One float step below 0.3f: 0.3000000119 − 2.98e-8 ≈ 0.2999999821, whose digits appear in
// freshRoot.
constexpr float wetDefault = 0.29999998f;

// Builds one self-closing entry with id before value; param ("WET", "0.5") gives <PARAM id="WET"
// value="0.5"/>.
std::string param (const char* id, const char* value)
{
    return std::string (R"(<PARAM id=")") + id + R"(" value=")" + value + R"("/>)";
}

std::string root (const std::string& children)
{
    return "<PARAMETERS>" + children + "</PARAMETERS>";
}

// An empty expected map means every parameter stays at its default, an empty reported set means
// the host hears nothing, and an empty savedRoot skips the save check.
struct RestoreCase
{
    const char* name;
    std::string text;                  // the XML restored into a fresh instance
    std::map<std::string, float> expected; // parameters not named keep their defaults
    std::set<std::string> reported;    // parameters the host hears of
    std::string savedRoot;             // the next save's root element, when checked
};

// Base values that each case's expected entries overwrite.
std::map<std::string, float> defaults()
{
    return { { "WET", wetDefault }, { "DECAY", 1.5f }, { "WIDTH", 1.0f }, { "AUTO", 0.0f }, { "MODE", 1.0f } };
}

// Same entries and order as freshText, without the declaration, so cases can edit single values.
const std::string freshRoot = root (param ("AUTO", "0.0") + param ("DECAY", "1.5") + param ("MODE", "1.0")
                                    + param ("WET", "0.2999999821186066") + param ("WIDTH", "1.0"));

// The fresh instance's root with some values replaced.
std::string freshWith (std::initializer_list<std::pair<const char*, const char*>> replacements)
{
    // Each replacement assumes its ID is in freshRoot: it finds that entry's tag, then the next
    // value=" after it (7 characters, hence + 7), and swaps everything up to the closing quote.
    // freshWith ("WET", "0.3") turns value="0.2999999821186066" into value="0.3".
    auto text = freshRoot;

    for (const auto& [id, value] : replacements)
    {
        const auto at = text.find (std::string (R"(<PARAM id=")") + id + "\"");
        const auto start = text.find ("value=\"", at) + 7;
        text.replace (start, text.find ('"', start) - start, value);
    }

    return text;
}

std::string freshWith (const char* id, const char* value)
{
    return freshWith ({ { id, value } });
}
} // namespace

using StateRestore = StateFixture;

TEST_F (StateRestore, AppliesEachRestoredState)
{
    // savedRoot shows whether the restored text is kept verbatim or rewritten from the stored
    // float: "0.3" is saved back as "0.3", while "0.305" lands on 0.31 and is saved as
    // "0.3100000023841858". A "nan" entry leaves WET at its default and yields freshRoot.
    const std::vector<RestoreCase> cases = {
        { "0.3 stays on the grid and keeps its text", freshWith ("WET", "0.3"), {}, {},
          freshWith ("WET", "0.3") },
        { "a value above the range", freshWith ("WET", "5"), { { "WET", 1.0f } }, { "WET" },
          freshWith ("WET", "1.0") },
        { "a value between grid points", freshWith ("WET", "0.305"), { { "WET", 0.31f } }, { "WET" },
          freshWith ("WET", "0.3100000023841858") },
        { "zero decay", freshWith ("DECAY", "0"), { { "DECAY", 0.1f } }, { "DECAY" },
          freshWith ("DECAY", "0.1000000014901161") },
        { "decay without digits", freshWith ("DECAY", "slow"), { { "DECAY", 0.1f } }, { "DECAY" }, {} },
        { "a value within tolerance keeps its text", freshWith ("DECAY", "1.50000001"), {}, {},
          freshWith ("DECAY", "1.50000001") },
        { "decay on its grid", freshWith ("DECAY", "2.35"), { { "DECAY", 2.35f } }, { "DECAY" },
          freshWith ("DECAY", "2.35") },
        { "auto from one half", freshWith ("AUTO", "0.5"), { { "AUTO", 1.0f } }, { "AUTO" },
          freshWith ("AUTO", "1.0") },
        { "auto below one half", freshWith ("AUTO", "0.49"), {}, {}, freshWith ("AUTO", "0.0") },
        { "mode halfway goes to the even index", freshWith ("MODE", "0.5"), { { "MODE", 0.0f } }, { "MODE" },
          freshWith ("MODE", "0.0") },
        { "mode halfway up", freshWith ("MODE", "1.5"), { { "MODE", 2.0f } }, { "MODE" }, freshWith ("MODE", "2.0") },
        { "mode below its range", freshWith ("MODE", "-4"), { { "MODE", 0.0f } }, { "MODE" }, {} },
        { "infinities", freshWith ({ { "WIDTH", "-inf" }, { "DECAY", "INF" } }),
          { { "WIDTH", 0.0f }, { "DECAY", 6.0f } }, { "WIDTH", "DECAY" }, {} },
        { "exponents too long for any integer",
          freshWith ({ { "DECAY", "1e4294967296" }, { "WET", "1e-4294967297" } }),
          { { "DECAY", 6.0f }, { "WET", 0.0f } }, { "DECAY", "WET" },
          freshWith ({ { "DECAY", "6.0" }, { "WET", "1e-4294967297" } }) },
        { "not a number counts as no value", freshWith ("WET", "nan"), {}, {}, freshRoot },
        { "not a number leaves no parameter at NaN", freshWith ("DECAY", "-NaN"), {}, {}, freshRoot },
        { "only WET and DECAY",
          root (param ("WET", "0.5") + param ("DECAY", "3")),
          { { "WET", 0.5f }, { "DECAY", 3.0f } }, { "WET", "DECAY" },
          root (param ("WET", "0.5") + param ("DECAY", "3") + param ("AUTO", "0.0") + param ("MODE", "1.0")
                + param ("WIDTH", "1.0")) },
        { "a root without children", "<PARAMETERS/>", {}, {}, freshRoot },
        { "another root tag", "<STATE>" + param ("WIDTH", "0.25") + "</STATE>", { { "WIDTH", 0.25f } }, { "WIDTH" },
          "<STATE>" + param ("WIDTH", "0.25") + param ("AUTO", "0.0") + param ("DECAY", "1.5")
              + param ("MODE", "1.0") + param ("WET", "0.2999999821186066") + "</STATE>" },
        { "another child tag", freshRoot.substr (0, freshRoot.size() - 13) + R"(<X id="WET" value="0.75"/></PARAMETERS>)",
          { { "WET", 0.75f } }, { "WET" }, {} },
        { "the later of two MODE entries decides",
          root (param ("MODE", "0") + param ("MODE", "2")), { { "MODE", 2.0f } }, { "MODE" },
          root (param ("MODE", "0") + param ("MODE", "2") + param ("AUTO", "0.0") + param ("DECAY", "1.5")
                + param ("WET", "0.2999999821186066") + param ("WIDTH", "1.0")) },
        { "attributes in another order, unknown ones kept",
          root (R"(<PARAM value="0.6" id="WET" colour="red"/><PARAM id="SPEED" value="9"/>)"),
          { { "WET", 0.6f } }, { "WET" },
          root (R"(<PARAM value="0.6" id="WET" colour="red"/><PARAM id="SPEED" value="9"/>)" + param ("AUTO", "0.0")
                + param ("DECAY", "1.5") + param ("MODE", "1.0") + param ("WIDTH", "1.0")) },
        { "IDs compare with their letter case",
          root (param ("wet", "0.9") + param ("WET", "0.2")), { { "WET", 0.2f } }, { "WET" }, {} },
        { "an entry without a value takes the default", root (R"(<PARAM id="MODE"/>)"), {}, {}, {} },
        { "text between elements is dropped, characters are escaped",
          root ("hello" + param ("WET", "0.4") + R"(<N note="a&quot;b&lt;&amp;^`&#10;&#233;"/>)"),
          { { "WET", 0.4f } }, { "WET" },
          root (param ("WET", "0.4") + R"(<N note="a&quot;b&lt;&amp;&#94;&#96;&#10;&#233;"/>)" + param ("AUTO", "0.0")
                + param ("DECAY", "1.5") + param ("MODE", "1.0") + param ("WIDTH", "1.0")) },
    };

    for (const auto& c : cases)
    {
        StateProbe probe; // each case starts from a fresh instance
        auto& reported = probe.reported;
        // These lambdas shadow the fixture's members of the same names, so the body reads like the
        // other tests but acts on this case's own probe.
        auto values = [&] { return probe.values(); };
        auto savedText = [&] { return probe.savedText(); };
        auto restore = [&] (const juce::MemoryBlock& b) { probe.restore (b); };

        restore (blobOf (withHeader (c.text)));

        // Start from every default, then apply the case's changes, so parameters the case omits
        // are still checked.
        auto expected = defaults();
        for (const auto& [id, v] : c.expected)
            expected[id] = v;

        // The NaN check is separate so that a NaN value gets its own failure message.
        for (const auto& [id, v] : values())
        {
            EXPECT_FALSE (std::isnan (v)) << c.name;
            EXPECT_FLOAT_EQ (v, expected[id]) << c.name << ": " << id;
        }

        // A parameter may be reported more than once; the set counts it once and ignores order.
        std::set<std::string> heard;
        for (const auto& name : reported)
            heard.insert (name.toStdString());
        EXPECT_EQ (heard, c.reported) << c.name;

        // Cases with an empty savedRoot are checked on values and notifications only.
        if (! c.savedRoot.empty())
            EXPECT_EQ (savedText(), withHeader (c.savedRoot)) << c.name;
    }
}

TEST_F (StateRestore, MissingParametersReturnToTheirDefaults)
{
    set ("WET", 0.9f);
    set ("AUTO", 1.0f);
    set ("MODE", 0.0f);
    // Drops the three notifications from the set calls above, leaving only the restore's.
    reported.clear();

    restore (blobOf (withHeader (root (param ("DECAY", "2")))));

    EXPECT_FLOAT_EQ (value ("WET"), wetDefault);
    EXPECT_EQ (value ("AUTO"), 0.0f);
    EXPECT_EQ (value ("MODE"), 1.0f);
    // WIDTH is not heard of: it already held its default, while WET, AUTO and MODE were moved back
    // and DECAY took the restored 2.
    EXPECT_EQ (std::set<juce::String> (reported.begin(), reported.end()),
               (std::set<juce::String> { "WET", "AUTO", "MODE", "DECAY" }));
}

// A kept text survives later saves while its parameter holds the value, and
// gives way to the value once the parameter moves.
TEST_F (StateRestore, KeptTextsFollowLaterChanges)
{
    // "0.3" is a text the restore keeps, as in the table case of the same value.
    restore (blobOf (withHeader (freshWith ("WET", "0.3"))));

    set ("WIDTH", 0.5f);
    // Changing another parameter leaves WET's kept text in the save.
    EXPECT_NE (savedText().find (R"(id="WET" value="0.3")"), std::string::npos);

    set ("WET", 0.6f);
    // Once WET moves, the save writes the stored float's digits instead of any kept text.
    EXPECT_NE (savedText().find (R"(id="WET" value="0.5999999642372131")"), std::string::npos) << savedText();
}

// Restoring what was just saved is silent, whatever state was restored
// before, duplicates and entries without values included.
TEST_F (StateRestore, RestoringTheCurrentStateTellsTheHostNothing)
{
    // Includes foreign tags, a misspelt value attribute, duplicates and an entry without a value.
    const std::string states[] = {
        freshWith ({ { "WET", "0.42" }, { "MODE", "0" } }),
        root (R"(<X id="WET" value="1.75"/><PARAM id="MODE" vaLue="0"/><PAREM id="MODE" value="2"/>)"),
        root (param ("AUTO", "1") + R"(<PARAM id="AUTO"/>)" + param ("WET", "0.3") + param ("WET", "0.7")),
        // an over-long UTF-8 form in a tag
        "<P\xC1\xAF>" + param ("WIDTH", "0.5") + "</P\xC1\xAF>",
    };

    for (const auto& text : states)
    {
        restore (blobOf (withHeader (text)));
        const auto blob = save();
        const auto before = values();
        // Cleared after the first restore and save, so only the second restore's notifications are
        // counted.
        reported.clear();

        restore (blob);

        EXPECT_TRUE (reported.empty()) << text;
        EXPECT_EQ (values(), before) << text;
        // Byte-for-byte equality also covers kept texts and foreign entries surviving a second
        // round trip.
        EXPECT_EQ (save(), blob) << text;
    }
}
