#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The saved state's tree as one XML element and back: each node an element
// whose tag is the node's type, whose attributes are the node's properties in
// their order and whose child elements are the node's children in order.
// Both ways take time in proportion to the tree, apart from what a node's
// properties cost: the framework's tree finds a property by name only, by a
// walk along those before it.

// Numbers are written as value texts, texts as they are.
std::unique_ptr<juce::XmlElement> stateToXml (const juce::ValueTree& tree);

// Attributes become texts; of repeated names the first place and the last
// value count; text between elements is dropped. An invalid tree when an
// element holds more than 1024 distinct attribute names, far more than any
// state holds: converting that element, and every save after it, would
// cost the square of that number.
juce::ValueTree stateFromXml (const juce::XmlElement& element);
