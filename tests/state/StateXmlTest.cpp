#include "StateXml.h"

#include <gtest/gtest.h>

namespace
{
juce::ValueTree randomTree (juce::Random& random, int depth)
{
    const char* names[] = { "id", "value", "a", "b-c", "d.e", "f:g", "_h" };
    const juce::juce_wchar characters[] = { '"', '\'', '<', '>', '&', ';', '#', ' ', '\n', 0xe9, 0x1f600, 'x', '0' };

    juce::ValueTree tree (random.nextBool() ? "PARAM" : "N" + juce::String (depth));

    for (int i = random.nextInt ((int) std::size (names) + 1); --i >= 0;)
    {
        juce::String value;
        for (int n = random.nextInt (8); --n >= 0;)
            value += juce::String::charToString (characters[random.nextInt ((int) std::size (characters))]);

        tree.setProperty (names[random.nextInt ((int) std::size (names))], value, nullptr);
    }

    // now and then a wide level, right above the leaves
    if (depth > 0)
        for (int i = random.nextInt (depth == 1 && random.nextInt (4) == 0 ? 300 : 4); --i >= 0;)
            tree.appendChild (randomTree (random, depth - 1), nullptr);

    return tree;
}
} // namespace

// Trees of texts, wide ones among them: both conversions give exactly what
// the framework's own give, attributes and children in the same order.
TEST (StateXml, ConvertsAsTheFrameworksOwnConversions)
{
    juce::Random random (104);

    for (int round = 0; round < 100; ++round)
    {
        const auto tree = randomTree (random, random.nextInt (5));
        const auto theirs = tree.createXml();

        const auto ours = stateToXml (tree);
        EXPECT_TRUE (ours->isEquivalentTo (theirs.get(), false)) << theirs->toString();

        const auto back = stateFromXml (*theirs);
        EXPECT_TRUE (back.isEquivalentTo (juce::ValueTree::fromXml (*theirs)));
        EXPECT_EQ (stateToXml (back)->toString(), theirs->toString());
    }
}

// Of an attribute named twice, the first place and the last value count, as
// when the tree's properties are set one after another.
TEST (StateXml, RepeatedAttributesKeepTheirFirstPlaceAndLastValue)
{
    const auto xml = juce::parseXML (R"(<P id="1" value="2" id="3" x="4" value="5"/>)");
    EXPECT_EQ (stateToXml (stateFromXml (*xml))->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               R"(<P id="3" value="5" x="4"/>)");
}
