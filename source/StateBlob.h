#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The saved state's bytes: the framework's wrapped form for XML state (magic
// "VC2!", the text length, one line of XML, a zero byte), holding a value
// tree. Attributes stay texts when read; numbers are written as value texts.

// Replaces the block's content with the blob of the tree.
void writeStateBlob (const juce::ValueTree& tree, juce::MemoryBlock& destination);

// The tree a blob holds, or an invalid tree when the bytes are refused
// (too short, another magic, no text, text that is not one XML element).
juce::ValueTree readStateBlob (const void* data, int sizeInBytes);
