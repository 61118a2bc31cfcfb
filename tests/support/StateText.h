#pragma once

#include <juce_core/juce_core.h>

#include <string>

// A blob as the plug-in writes it, around any text.
inline juce::MemoryBlock blobOf (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (text.size()));
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// A root element behind the XML declaration, as the plug-in writes it.
inline std::string withHeader (const std::string& root)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?> )" + root;
}

// A piece of text, byte for byte, so many times over.
inline std::string repeated (const std::string& piece, size_t times)
{
    std::string result;
    result.reserve (piece.size() * times);

    for (size_t i = 0; i < times; ++i)
        result += piece;

    return result;
}
