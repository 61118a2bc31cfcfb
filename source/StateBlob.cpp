#include "StateBlob.h"

#include "ValueText.h"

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

// Skips from text[i] to just past the first occurrence of terminator;
// false when the text ends first.
bool skipPast (const std::string& text, size_t& i, const char* terminator)
{
    const auto found = text.find (terminator, i);

    if (found == std::string::npos)
        return false;

    i = found + std::strlen (terminator);
    return true;
}

// True for text that the framework's parser can take without harm: no
// document type declaration (whose entities it would expand without bound),
// no "<?" but the leading declaration (anywhere else it can send the parser
// round in circles), no unterminated character reference at the end, and no
// element nested deeper than maximumDepth. Quoted attribute values,
// comments, CDATA and the declaration are stepped over, as the parser does.
bool isSafeToParse (const std::string& text)
{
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

    int depth = 0;
    size_t i = 0;

    while ((i = text.find ('<', i)) != std::string::npos)
    {
        if (text.compare (i, 4, "<!--") == 0)
        {
            if (! skipPast (text, i, "-->"))
                return true;
            continue;
        }

        if (text.compare (i, 9, "<![CDATA[") == 0)
        {
            if (! skipPast (text, i, "]]>"))
                return true;
            continue;
        }

        if (text.compare (i, 2, "<!") == 0)
            return false;

        if (text.compare (i, 2, "<?") == 0)
        {
            if (! skipPast (text, i, "?>"))
                return true;
            continue;
        }

        const auto closing = text.compare (i, 2, "</") == 0;

        if (closing)
            --depth;
        else if (++depth > maximumDepth)
            return false;

        for (++i; i < text.size() && text[i] != '>'; ++i)
        {
            // A stray "<" inside a tag may open an element for the parser.
            if (text[i] == '<' && ++depth > maximumDepth)
                return false;

            if (text[i] == '"' || text[i] == '\'')
            {
                const auto quote = text.find (text[i], i + 1);

                if (quote == std::string::npos)
                    return true;

                i = quote;
            }
        }

        if (! closing && i > 0 && i < text.size() && text[i - 1] == '/')
            --depth;
    }

    return true;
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
    if (text.empty() || ! juce::CharPointer_UTF8::isValidString (text.c_str(), static_cast<int> (text.size()))
        || ! isSafeToParse (text))
        return {};

    // Decoding to code points and back gives every character one spelling
    // (no over-long forms), so the tree reads the same after a save.
    const auto decoded = juce::String::fromUTF8 (text.c_str(), static_cast<int> (text.size()));
    const auto xml = juce::parseXML (juce::String (decoded.toUTF32()));

    if (xml == nullptr)
        return {};

    return fromXml (*xml);
}
