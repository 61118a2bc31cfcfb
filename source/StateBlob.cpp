#include "StateBlob.h"

#include "StateXml.h"
#include "XmlDepth.h"
#include "XmlParserWork.h"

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

// The parser takes a few steps for each character of any text that the
// plug-in writes, or that a person edits by hand. Shapes that send it over
// the same stretch again and again (a "&" that no ";" ends, references all
// through a long attribute value, a closing tag without its ">" under deep
// nesting) take steps that grow with the square of the text. At least 16 M
// steps are allowed (tens of milliseconds), and 16 for each byte of a longer
// text, so the time a state may take grows no faster than the state.
constexpr juce::int64 stepsAllowed = 1 << 24;
constexpr juce::int64 stepsPerCharacter = 16;

// Far more distinct tag and attribute names than any state holds. The
// framework's parser adds each new one to its sorted string pool, which
// moves all those after it.
constexpr int maximumNames = 8192;

// The framework's trees tell a node's every ancestor, or every descendant,
// when it is added or let go of, so building a tree or letting it go costs
// the ancestors of all its elements added up: on a restore, and for the copy
// that every save makes. The plug-in's own elements have one ancestor each.
constexpr juce::int64 ancestorsAllowed = 1 << 20;
constexpr juce::int64 ancestorsPerCharacter = 1;

// True for text that the framework's parser can take without harm: no
// document type declaration (whose entities it would expand without bound),
// no "<?" but the leading declaration (anywhere else it can send the parser
// round in circles), no character reference that runs into the end of the
// text or of an entity name, no element nested deeper than maximumDepth
// however the markup may hide it, and no more work for the parser than the
// text's length warrants.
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

    if (depth.hasDeclaration || depth.levels > maximumDepth)
        return false;

    const auto length = static_cast<juce::int64> (text.size());
    const XmlParserLimits limits { std::max (stepsAllowed, stepsPerCharacter * length), maximumNames, maximumDepth,
                                   std::max (ancestorsAllowed, ancestorsPerCharacter * length) };
    return measureParserWork (parsedText, limits).withinLimits;
}
} // namespace

void writeStateBlob (const juce::ValueTree& tree, juce::MemoryBlock& destination)
{
    if (const auto xml = stateToXml (tree))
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

    return stateFromXml (*xml);
}
