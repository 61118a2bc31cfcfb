// The state road a host takes: IComponent::getState and setState on the built
// module, with the framework's private bypass record behind the plug-in's
// own blob.

#include "BuiltModule.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Steinberg;
using rawvst3::blobOf;

namespace
{
const std::string recordMagic = "JUCEPrivateData";

std::string withWet (const char* value)
{
    return std::string (R"(<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="AUTO" value="0.0"/>)"
                        R"(<PARAM id="DECAY" value="1.5"/><PARAM id="MODE" value="1.0"/><PARAM id="WET" value=")")
         + value + R"("/><PARAM id="WIDTH" value="1.0"/></PARAMETERS>)";
}

struct ComponentState : BuiltModuleTest
{
    void SetUp() override
    {
        component = builtModule().createComponent();
        ASSERT_NE (component, nullptr);
    }

    void TearDown() override { rawvst3::Module::destroy (component); }

    // The framework's tail behind a blob, as a fresh component writes it.
    std::vector<char> freshTail()
    {
        auto fresh = rawvst3::saveState (*component);
        return { fresh.begin() + 239, fresh.end() };
    }

    Vst::IComponent* component = nullptr;
};

void setBypassInRecord (std::vector<char>& tail, bool on)
{
    const std::string key ("Bypass\0", 7);
    const auto at = std::search (tail.begin(), tail.end(), key.begin(), key.end());
    ASSERT_NE (at, tail.end());
    // after the name: a one-byte-long size (01 01), then the marker of a
    // bool, 2 for true and 3 for false
    *(at + 7 + 2) = on ? 2 : 3;
}
} // namespace

TEST_F (ComponentState, FreshStateIsTheBlobFollowedByTheFrameworkRecord)
{
    const auto saved = rawvst3::saveState (*component);

    ASSERT_GT (saved.size(), 239u + 8 + 8 + recordMagic.size());
    EXPECT_EQ (std::vector<char> (saved.begin(), saved.begin() + 239), blobOf (withWet ("0.2999999821186066")));
    EXPECT_EQ (std::string (saved.end() - (long) recordMagic.size(), saved.end()), recordMagic);
}

TEST_F (ComponentState, RoundTripKeepsValuesBytesAndBypass)
{
    auto tail = freshTail();
    setBypassInRecord (tail, true);

    auto state = blobOf (withWet ("0.3"));
    state.insert (state.end(), tail.begin(), tail.end());

    ASSERT_EQ (rawvst3::restoreState (*component, state), kResultTrue);
    EXPECT_EQ (rawvst3::saveState (*component), state);

    auto* second = builtModule().createComponent();
    ASSERT_NE (second, nullptr);
    rawvst3::restoreState (*second, rawvst3::saveState (*component));
    EXPECT_EQ (rawvst3::saveState (*second), state);
    rawvst3::Module::destroy (second);
}

// Damage to the framework's record must not reach outside the data; the
// plug-in's blob in front of it is still read.
TEST_F (ComponentState, DamagedRecordsAreSurvived)
{
    const auto cleanTail = freshTail();
    const auto sizeField = cleanTail.size() - recordMagic.size() - 8;

    auto withSize = [&] (std::uint64_t size) {
        auto tail = cleanTail;
        std::memcpy (tail.data() + sizeField, &size, 8);
        return tail;
    };

    auto withCount = [&] {
        auto tail = cleanTail;
        // the property count right after the record's type name becomes huge
        const auto at = 8 + recordMagic.size() + 1;
        tail[at] = 4;
        tail.insert (tail.begin() + (long) at + 1, { '\xff', '\xff', '\xff', '\x7f' });
        tail.erase (tail.begin() + (long) at + 5);
        return tail;
    };

    const struct { const char* name; std::vector<char> tail; } cases[] = {
        { "size far beyond the data", withSize (0x7FFFFFFFFFFFFF00ull) },
        { "size one byte too large", withSize (cleanTail.size() - 16 - recordMagic.size() + 1 + 239) },
        { "size wrapping around", withSize (~std::uint64_t (0)) },
        { "huge count inside the record", withCount() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto state = blobOf (withWet ("0.75"));
        state.insert (state.end(), c.tail.begin(), c.tail.end());

        rawvst3::restoreState (*component, state);
        const auto saved = rawvst3::saveState (*component);
        const auto expected = blobOf (withWet ("0.75"));
        ASSERT_GT (saved.size(), expected.size());
        EXPECT_EQ (std::vector<char> (saved.begin(), saved.begin() + (long) expected.size()), expected);

        rawvst3::restoreState (*component, blobOf (withWet ("0.2999999821186066")));
    }

    // Only the magic, no room for a size or a record.
    std::vector<char> tiny (recordMagic.begin(), recordMagic.end());
    tiny.insert (tiny.begin(), 8, '\xff');
    rawvst3::restoreState (*component, tiny);
    const auto saved = rawvst3::saveState (*component);
    EXPECT_EQ (std::vector<char> (saved.begin(), saved.begin() + 239), blobOf (withWet ("0.2999999821186066")));
}

// Nesting far deeper than a host thread's stack allows, left open behind
// markup that the framework's parser reads differently from a quick look:
// refused, the state and the saved bytes as they were, the host alive.
TEST_F (ComponentState, DeepNestingBehindAQuoteIsRefused)
{
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<x>";

    const auto header = std::string (R"(<?xml version="1.0" encoding="UTF-8"?> )");

    const struct { const char* name; std::string text; } cases[] = {
        { "a double quote after an unquoted value", header + "<PARAMETERS><a b=c \"" + deep + "\"/></PARAMETERS>" },
        { "a single quote after an unquoted value", header + "<PARAMETERS><a b=c '" + deep + "'/></PARAMETERS>" },
        { "a quote where an attribute name belongs", header + "<PARAMETERS><a \"" + deep + "\"/></PARAMETERS>" },
    };

    auto state = blobOf (withWet ("0.75"));
    const auto tail = freshTail();
    state.insert (state.end(), tail.begin(), tail.end());
    ASSERT_EQ (rawvst3::restoreState (*component, state), kResultTrue);
    const auto before = rawvst3::saveState (*component);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto crafted = blobOf (c.text);
        crafted.insert (crafted.end(), tail.begin(), tail.end());

        rawvst3::restoreState (*component, crafted);
        EXPECT_EQ (rawvst3::saveState (*component), before);
    }
}

// States of up to a few hundred kilobytes on which the framework's parser, or
// the framework's trees, would hold the host up for seconds to minutes, on
// the restore or on every save after it: refused where the time would grow
// with the square of the state, restored and written back where it grows
// with the state alone.
TEST_F (ComponentState, StatesThatWouldHoldTheHostUpAreRefusedOrReadInTime)
{
    auto repeated = [] (const std::string& piece, int times) {
        std::string result;
        for (int i = 0; i < times; ++i)
            result += piece;
        return result;
    };

    std::string distinct;
    for (int i = 0; i < 20000; ++i)
        distinct += " a" + std::to_string (i) + "=\"\"";

    const auto header = std::string (R"(<?xml version="1.0" encoding="UTF-8"?> )");

    // the saved root's start where the state is read, none where it is refused
    const struct { const char* name; std::string text; const char* saved; } cases[] = {
        { "a & that no ; ends, 300000 times", header + "<PARAMETERS>" + std::string (300000, '&') + "</PARAMETERS>", nullptr },
        { "100000 of them in an entity name that holds markup",
          header + "<PARAMETERS>&<a>" + std::string (100000, '&') + ";</PARAMETERS>", nullptr },
        { "20000 distinct attributes", header + "<PARAMETERS" + distinct + "/>", nullptr },
        { "one attribute 10000 times", header + "<PARAMETERS" + repeated (" a=\"\"", 10000) + "/>",
          R"(<PARAMETERS a=""><PARAM id="AUTO")" },
        { "20000 empty children", header + "<PARAMETERS>" + repeated ("<P/>", 20000) + "</PARAMETERS>",
          "<PARAMETERS><P/><P/>" },
        { "50000 children with text before each",
          header + "<PARAMETERS>" + repeated ("x<a/>", 50000) + "</PARAMETERS>", "<PARAMETERS><a/><a/>" },
    };

    const auto tail = freshTail();
    auto withTail = [&] (std::vector<char> blob) {
        blob.insert (blob.end(), tail.begin(), tail.end());
        return blob;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_EQ (rawvst3::restoreState (*component, withTail (blobOf (withWet ("0.75")))), kResultTrue);
        const auto before = rawvst3::saveState (*component);

        rawvst3::restoreState (*component, withTail (blobOf (c.text)));
        const auto after = rawvst3::saveState (*component);

        if (c.saved == nullptr)
        {
            EXPECT_EQ (after, before);
            continue;
        }

        // WET back at its default, as the state names no WET
        const auto saved = std::string (after.begin(), after.end());
        EXPECT_EQ (saved.find (c.saved), header.size() + 8);
        EXPECT_NE (saved.find (R"(<PARAM id="WET" value="0.2999999821186066"/>)"), std::string::npos);

        ASSERT_EQ (rawvst3::restoreState (*component, after), kResultTrue);
        EXPECT_EQ (rawvst3::saveState (*component), after);
    }
}
