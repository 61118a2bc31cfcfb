#include "StateBlob.h"

#include "ValueText.h"
#include "XmlDepth.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstring>

namespace
{
constexpr juce::uint32 blobMagic = 0x21324356; // "VC2!" in little-endian order
constexpr int headerSize = 8;

// Far deeper than any state this plug-in writes, and shallow enough that the
// recursive parsing, copying and writing of the tree stay well inside a
// host thread's stack.
constexpr int maximumDepth = 256;

std::unique_ptr<juce::XmlElement> toXml (const juce::ValueTree& tree)
{
    auto element = std::make_unique<juce::XmlElement> (tree.getType());

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        const auto& value = tree.getProperty (name);
        const auto isNumber = value.isDouble() || value.isInt() || value.isInt64() || value.isBool();
        element->setAttribute (name, isNumber ? formatValueText (static_cast<double> (value)) : value.toString());
    }

    for (const auto& child : tree)
        element->addChildElement (toXml (child).release());

    return element;
}

juce::ValueTree fromXml (const juce::XmlElement& element)
{
    juce::ValueTree tree (element.getTagName());

    for (int i = 0; i < element.getNumAttributes(); ++i)
        tree.setProperty (element.getAttributeName (i), element.getAttributeValue (i), nullptr);

    for (const auto* child : element.getChildIterator())
        if (! child->isTextElement())
            tree.appendChild (fromXml (*child), nullptr);

    return tree;
}

// True for text that the framework's parser can take without harm: no
// document type declaration (whose entities it would expand without bound),
// no "<?" but the leading declaration (anywhere else it can send the parser
// round in circles), no character reference that runs into the end of the
// text or of an entity name, and no element nested deeper than maximumDepth
// however the markup may hide it.
bool isSafeToParse (const juce::String& parsedText)
{
    const auto text = parsedText.toStdString();

    // Well-formed text has no "<?" but in its declaration, which only blanks
    // may precede. ASCII ones only: which others are blanks to the parser
    // depends on the locale.
    const auto start = std::find_if_not (text.begin(), text.end(),
                                         [] (char c) { return juce::CharacterFunctions::isWhitespace (c); });

    if (text.find ("<?", static_cast<size_t> (start - text.begin()) + 1) != std::string::npos)
        return false;

    // The parser steps one character past a numeric character reference
    // that runs into the end of the text.
    if (const auto reference = text.rfind ("&#");
        reference != std::string::npos && text.find (';', reference) == std::string::npos)
        return false;

    // The same past the end of an entity name, which it reads on its own as
    // a text of markup: a "&" and then, before the next ";", a hexadecimal
    // reference whose digits run into that ";".
    for (size_t from = 0, end = 0; (end = text.find (';', from)) != std::string::npos; from = end + 1)
    {
        auto digits = end;

        while (digits > from && juce::CharacterFunctions::getHexDigitValue (static_cast<unsigned char> (text[digits - 1])) >= 0)
            --digits;

        if (digits >= from + 3 && (text[digits - 1] == 'x' || text[digits - 1] == 'X')
            && text.compare (digits - 3, 2, "&#") == 0 && text.find ('&', from) < digits - 3)
            return false;
    }

    const auto depth = measureXmlDepth (parsedText);
    return ! depth.hasDeclaration && depth.levels <= maximumDepth;
}
} // namespace

void writeStateBlob (const juce::ValueTree& tree, juce::MemoryBlock& destination)
{
    if (const auto xml = toXml (tree))
        juce::AudioProcessor::copyXmlToBinary (*xml, destination);
}

juce::ValueTree readStateBlob (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < headerSize + 1)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != blobMagic)
        return {};

    const auto length = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (bytes + 4));

    if (length <= 0)
        return {};

    // The length only bounds the text: it ends at the data's end or at the
    // first zero byte, whichever comes first.
    const auto available = static_cast<size_t> (juce::jmin (length, sizeInBytes - headerSize));
    const auto* begin = bytes + headerSize;
    const auto* zero = static_cast<const char*> (std::memchr (begin, 0, available));
    const std::string text (begin, zero != nullptr ? zero : begin + available);

    // The parser steps over a multi-byte character without looking at its
    // continuation bytes, so text that is not UTF-8 could lead it past the
    // end; such text is as unreadable as malformed XML.
    if (text.empty() || ! juce::CharPointer_UTF8::isValidString (text.c_str(), static_cast<int> (text.size())))
        return {};

    // Decoding to code points and back gives every character one spelling
    // (no over-long forms), so the tree reads the same after a save, and the
    // checks see the very characters that the parser reads: an over-long
    // "<" is a "<" to it.
    const auto decoded = juce::String::fromUTF8 (text.c_str(), static_cast<int> (text.size()));
    const juce::String parsedText (decoded.toUTF32());

    if (! isSafeToParse (parsedText))
        return {};

    const auto xml = juce::parseXML (parsedText);

    if (xml == nullptr)
        return {};

    return fromXml (*xml);
}
