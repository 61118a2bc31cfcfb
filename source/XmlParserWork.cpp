/*
 * Replays the framework XML parser's reading of a text without building anything, to count the
 * work it would do and what it would produce: steps, elements, attributes, nesting levels, summed
 * ancestors, distinct names and value characters, plus whether it would parse. `run` calls
 * `parseHeader`, `parseDTD` and then `readNextElement` for the root, which recurses through
 * `readChildElements` and `readCharacterBlock`, with `readEntity` and `readQuotedString` beneath
 * them. All of these share `pos`, `end` and the `outOfData`, `errorOccurred` and `stopped` flags,
 * and every character they pass is charged through `advance` or `spend`. Once any limit is passed,
 * `stop` makes every later read return zero, so the replay unwinds at once. The searches the
 * parser makes for ";", ">", "-->" and "?>" use tables built up front: each is a binary search
 * plus a charge for the characters the parser would have scanned.
 */
#include "XmlParserWork.h"

#include "XmlNameCharacter.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace
{
using Text = std::basic_string_view<juce::juce_wchar>;
using Positions = std::vector<juce::uint32>;
constexpr auto npos = Text::npos;

// Characters copied or compared a whole block at a time, as a String's
// memory is, take about one step of the parser's character by character
// reading in this many.
constexpr juce::int64 bulkCharactersPerStep = 32;

struct NameHash
{
    // Mixes in one code point at a time by xor and then multiply, so equal names from different
    // places in the text hash alike.
    size_t operator() (Text name) const noexcept
    {
        size_t hash = 14695981039346656037u;

        for (const auto c : name)
            hash = (hash ^ static_cast<size_t> (c)) * 1099511628211u;

        return hash;
    }
};

// Where each piece of text that the parser searches for starts, in order.
Positions positionsOf (Text text, const char* piece)
{
    Positions positions;
    const auto length = std::char_traits<char>::length (piece);

    // Every start is tried, so overlapping matches are all listed, in ascending order, which is
    // what lets `skipPast` binary-search them. For example, ";" in "a;b;" gives {1, 3}.
    for (size_t i = 0; i + length <= text.size(); ++i)
        if (std::equal (piece, piece + length, text.begin() + static_cast<std::ptrdiff_t> (i)))
            positions.push_back (static_cast<juce::uint32> (i));

    return positions;
}

// Follows juce::XmlDocument::parseDocumentElement of JUCE 7.0.5 function by
// function and branch by branch; the names are the parser's own, `pos` is
// its `input` and `end` the terminating zero of the text it reads. The
// parser reads the name of an entity it does not know as markup of its own,
// from a copy of the name that ends where the name ends; the walk reads the
// same characters in place, with `end` at the name's end.
class Walk
{
public:
    // `end` starts at the text's size, where the parser would find its terminating zero.
    Walk (Text textToRead, const XmlParserLimits& limitsToKeep)
        : text (textToRead),
          end (text.size()),
          limits (limitsToKeep),
          semicolons (positionsOf (text, ";")),
          closingBrackets (positionsOf (text, ">")),
          commentEnds (positionsOf (text, "-->")),
          instructionEnds (positionsOf (text, "?>"))
    {
    }

    XmlParserWork run()
    {
        // An empty text, or an "<?xml" with no "?>", leaves `parses` false. A document type
        // declaration stops the walk inside `parseDTD`.
        if (at (pos) != 0 && parseHeader() && parseDTD())
        {
            const auto element = readNextElement (true, 1);
            result.parses = element && ! errorOccurred;
        }

        // A walk that passed a limit never reports that the text parses, even when a root was
        // read.
        result.parses = result.parses && result.withinLimits;
        result.names = static_cast<int> (names.size());
        return result;
    }

private:
    bool parseHeader()
    {
        skipNextWhiteSpace();

        if (startsWith (pos, "<?xml"))
        {
            if (! skipPast (instructionEnds, 2))
                return false;

            skipNextWhiteSpace();
        }

        return true;
    }

    bool parseDTD()
    {
        // A declaration is never replayed; it ends the walk as if a limit were passed, so the
        // result is neither parsed nor within limits.
        if (startsWith (pos, "<!DOCTYPE"))
            stop();

        return true;
    }

    // Passes blanks, comments and processing instructions in any order. At the end of the text, or
    // at a comment or instruction that never closes, it sets `outOfData` and leaves `pos` there.
    void skipNextWhiteSpace()
    {
        for (;;)
        {
            while (juce::CharacterFunctions::isWhitespace (at (pos)))
                advance();

            if (at (pos) == 0)
            {
                outOfData = true;
                break;
            }

            if (at (pos) == '<')
            {
                if (at (pos + 1) == '!' && at (pos + 2) == '-' && at (pos + 3) == '-')
                {
                    pos += 4;

                    if (! skipPast (commentEnds, 3))
                    {
                        outOfData = true;
                        break;
                    }

                    continue;
                }

                if (at (pos + 1) == '?')
                {
                    pos += 2;

                    if (! skipPast (instructionEnds, 2))
                    {
                        outOfData = true;
                        break;
                    }

                    continue;
                }
            }

            break;
        }
    }

    juce::juce_wchar readNextChar()
    {
        const auto c = at (pos);
        advance();

        if (c == 0)
        {
            outOfData = true;
            // At the end, `pos` goes back to `end`, so repeated reads stay there, but each read is
            // still charged a step.
            --pos;
        }

        return c;
    }

    void readQuotedString()
    {
        // `length` is the length of the value the parser builds, which sets the cost of each later
        // append.
        juce::int64 length = 0;
        const auto quote = readNextChar();

        while (! outOfData)
        {
            const auto c = readNextChar();

            if (c == quote)
                break;

            // Steps back so the character is read again, by `readEntity` or by the run scan below.
            --pos;

            if (c == '&')
            {
                readEntity (length);
            }
            else
            {
                // A run of plain characters is appended in one piece when it meets the quote or an
                // "&". For example, "abc&amp;" appends 3 and then 1.
                const auto start = pos;

                for (;;)
                {
                    const auto character = at (pos);

                    if (character == quote)
                    {
                        append (length, pos - start);
                        advance();
                        result.valueCharacters += length;
                        return;
                    }

                    if (character == '&')
                    {
                        append (length, pos - start);
                        break;
                    }

                    if (character == 0)
                    {
                        setLastError (false);
                        outOfData = true;
                        break;
                    }

                    advance();
                }
            }
        }

        result.valueCharacters += length;
    }

    // True where the parser returns a node.
    bool readNextElement (bool alsoParseSubElements, int level)
    {
        skipNextWhiteSpace();

        if (outOfData || at (pos) != '<')
            return false;

        advance();
        auto endOfToken = findEndOfToken (pos);

        // With no name straight after "<", the parser skips blanks and comments and tries again,
        // so "< a>" names the element "a".
        if (endOfToken == pos)
        {
            skipNextWhiteSpace();
            endOfToken = findEndOfToken (pos);

            if (endOfToken == pos)
            {
                setLastError (false);
                return false;
            }
        }

        // Kept for the error message, whose cost is charged further down.
        const auto tagLength = endOfToken - pos;
        addName (pos, endOfToken);
        ++result.elements;
        result.levels = std::max (result.levels, level);
        // The root adds 0, a child 1 and a grandchild 2, so a single chain of d levels sums to
        // d(d-1)/2.
        result.ancestors += level - 1;

        // The walk runs on after `stop`, but every read now returns zero, so each loop ends and
        // the result is unwound.
        if (level > limits.levels || result.ancestors > limits.ancestors)
            stop();

        pos = endOfToken;

        for (;;)
        {
            skipNextWhiteSpace();
            const auto c = at (pos);

            if (c == '/' && at (pos + 1) == '>')
            {
                pos += 2;
                break;
            }

            if (c == '>')
            {
                advance();

                if (alsoParseSubElements)
                    readChildElements (level);

                break;
            }

            if (isXmlNameCharacter (c))
            {
                const auto attNameStart = pos;
                const auto attNameEnd = findEndOfToken (pos);
                pos = attNameEnd;
                skipNextWhiteSpace();

                // An "=" followed by no quote falls through to the break below: the element ends
                // and no error is set.
                if (readNextChar() == '=')
                {
                    skipNextWhiteSpace();
                    const auto nextChar = at (pos);

                    if (nextChar == '"' || nextChar == '\'')
                    {
                        addName (attNameStart, attNameEnd);
                        ++result.attributes;
                        readQuotedString();
                        continue;
                    }
                }
                else
                {
                    // The message quotes the name.
                    spend (static_cast<juce::int64> (attNameEnd - attNameStart));
                    setLastError (false);
                    return true;
                }
            }
            else if (! outOfData)
            {
                // The message quotes the tag.
                spend (static_cast<juce::int64> (tagLength));
                setLastError (false);
            }

            break;
        }

        return true;
    }

    void readChildElements (int level)
    {
        for (;;)
        {
            // Each round costs one step, even one that finds nothing.
            spend (1);
            // Text that is not a tag is read from before the blanks, so the blanks belong to the
            // character block.
            const auto preWhitespaceInput = pos;
            skipNextWhiteSpace();

            if (outOfData)
            {
                setLastError (false);
                break;
            }

            if (at (pos) == '<')
            {
                const auto c1 = at (pos + 1);

                if (c1 == '/')
                {
                    // Whatever stands between "</" and the next ">" closes this element. Without a
                    // ">", the rest of the text is charged and `pos` stays put.
                    skipPast (closingBrackets, 1);
                    break;
                }

                if (c1 == '!' && startsWith (pos + 2, "[CDATA["))
                {
                    pos += 9;

                    for (;;)
                    {
                        const auto c0 = at (pos);

                        if (c0 == 0)
                        {
                            setLastError (false);
                            outOfData = true;
                            break;
                        }

                        if (c0 == ']' && at (pos + 1) == ']' && at (pos + 2) == '>')
                        {
                            pos += 3;
                            break;
                        }

                        advance();
                    }
                }
                else if (! readNextElement (true, level + 1))
                {
                    break;
                }
            }
            else
            {
                pos = preWhitespaceInput;

                if (! readCharacterBlock (level))
                    return;
            }
        }
    }

    // The text between elements; false where the parser returns from
    // readChildElements.
    bool readCharacterBlock (int level)
    {
        for (;;)
        {
            spend (1);
            const auto c = at (pos);

            // Any "<" that is not a comment ends the block, and `readChildElements` decides what
            // it opens.
            if (c == '<')
            {
                if (at (pos + 1) == '!' && at (pos + 2) == '-' && at (pos + 3) == '-')
                {
                    pos += 4;

                    if (! skipPast (commentEnds, 3))
                    {
                        setLastError (false);
                        outOfData = true;
                        return false;
                    }

                    continue;
                }

                return true;
            }

            if (c == 0)
            {
                setLastError (false);
                outOfData = true;
                return false;
            }

            if (c == '&')
            {
                juce::int64 length = 0;
                size_t nameStart = npos;
                const auto nameEnd = readEntity (length, &nameStart);

                // An unknown entity whose name is at least two characters and starts with "<" is
                // parsed as markup. For example, in "&<a/>;" the name "<a/>" yields one element
                // one level down. `pos`, `end` and `outOfData` are swapped to the name for that,
                // then restored.
                if (nameEnd != npos && nameEnd - nameStart >= 2 && text[nameStart] == '<')
                {
                    const auto oldInput = pos;
                    const auto oldEnd = end;
                    const auto oldOutOfData = outOfData;

                    pos = nameStart;
                    end = nameEnd;
                    outOfData = false;

                    while (readNextElement (true, level + 1))
                        spend (1);

                    pos = oldInput;
                    end = oldEnd;
                    outOfData = oldOutOfData;
                }
                else
                {
                    // The decoded text is copied into the block's text, at a cost of its length.
                    spend (length);
                }
            }
            else
            {
                for (;; advance())
                {
                    auto nextChar = at (pos);

                    if (nextChar == '\r')
                    {
                        nextChar = '\n';

                        // Passes over a "\r" that comes before "\n", as the parser folds the pair
                        // into one newline.
                        if (at (pos + 1) == '\n')
                            continue;
                    }

                    if (nextChar == '<' || nextChar == '&')
                        break;

                    if (nextChar == 0)
                    {
                        setLastError (false);
                        outOfData = true;
                        return false;
                    }
                }
            }
        }
    }

    // Appends to a value `length` characters long, as the parser appends to
    // its String. For an entity that it does not know, the end of the name
    // is returned, and its start is put in `nameStart`; npos otherwise.
    size_t readEntity (juce::int64& length, size_t* nameStart = nullptr)
    {
        // Past the "&".
        advance();

        for (const auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            if (startsWithIgnoringCase (pos, name))
            {
                pos += std::char_traits<char>::length (name);
                append (length, 1);
                return npos;
            }
        }

        if (at (pos) == '#')
        {
            juce::int64 charCode = 0;
            advance();

            if (at (pos) == 'x' || at (pos) == 'X')
            {
                advance();
                int numChars = 0;

                while (at (pos) != ';')
                {
                    const auto hexValue = juce::CharacterFunctions::getHexDigitValue (at (pos));

                    // A non-hex character or a ninth digit is an error the parser carries on from.
                    // The character that ended the loop is then skipped like a ";".
                    if (hexValue < 0 || ++numChars > 8)
                    {
                        setLastError (true);
                        break;
                    }

                    charCode = (charCode << 4) | hexValue;
                    advance();
                }

                advance();
            }
            else if (at (pos) >= '0' && at (pos) <= '9')
            {
                int numChars = 0;

                for (;;)
                {
                    const auto firstChar = at (pos);

                    // An unfinished decimal reference at the end of the text appends nothing.
                    if (firstChar == 0)
                    {
                        setLastError (true);
                        return npos;
                    }

                    if (firstChar == ';')
                        break;

                    // A thirteenth digit ends the code, and that character is skipped as if it
                    // were the ";".
                    if (++numChars > 12)
                    {
                        setLastError (true);
                        break;
                    }

                    charCode = charCode * 10 + (static_cast<int> (firstChar) - '0');
                    advance();
                }

                advance();
            }
            else
            {
                // "&#" followed by neither "x" nor a digit appends just the "&".
                setLastError (true);
                append (length, 1);
                return npos;
            }

            // A code that comes to zero as a character appends nothing.
            append (length, static_cast<juce::juce_wchar> (charCode) != 0 ? 1 : 0);
            return npos;
        }

        const auto entityNameStart = pos;

        // With no ";" anywhere after it, the "&" alone is appended and reading counts as out of
        // data.
        if (! skipPast (semicolons, 1))
        {
            outOfData = true;
            append (length, 1);
            return npos;
        }

        const auto closingSemiColon = pos - 1;

        // The name is copied, then appended whole, or taken as it is by an
        // empty value.
        const auto nameLength = static_cast<juce::int64> (closingSemiColon - entityNameStart);
        spend (nameLength);
        setLastError (true);

        // For example, "&foo;" in an empty value gives a length of 3 with no growth charge; in a
        // value 64 long, it charges 2·64/32 + 3 = 7.
        if (length == 0)
            length = nameLength;
        else
            append (length, static_cast<size_t> (nameLength));

        if (nameStart != nullptr)
            *nameStart = entityNameStart;

        return closingSemiColon;
    }

    // Only the latest call counts: a carry-on error clears an earlier fatal one, as in the parser.
    void setLastError (bool carryOn) { errorOccurred = ! carryOn; }

    // The parser's reads past its text's terminating zero would read memory
    // beyond it; the walk stops there.
    juce::juce_wchar at (size_t i)
    {
        // With `end` at 10, `at (10)` reads the terminating zero, but `at (11)` stops the walk.
        if (i > end)
            stop();

        return stopped || i >= end ? 0 : text[i];
    }

    void advance()
    {
        ++pos;
        spend (1);
    }

    // Moves just past the next piece at or after `pos`, as the parser does
    // with every piece that it finds; false, and no move, when there is none.
    // Every character is looked at, up to and including the piece found, or
    // up to the end.
    bool skipPast (const Positions& positions, size_t pieceLength)
    {
        // The first piece that starts at or after `pos`.
        const auto next = std::lower_bound (positions.begin(), positions.end(), pos);

        // Inside an entity name `end` is short, so a piece that runs past it counts as absent.
        if (next == positions.end() || *next + pieceLength > end)
        {
            // The parser looks at every character up to the end, so the rest is charged. `min`
            // keeps the charge from going negative when `pos` is past `end`.
            spend (static_cast<juce::int64> (end - std::min (pos, end)));
            return false;
        }

        spend (static_cast<juce::int64> (*next + pieceLength - pos));
        pos = *next + pieceLength;
        return true;
    }

    // A String grows by finding its end and copying what it holds into a new
    // block, both a whole block of memory at a time.
    void append (juce::int64& length, size_t added)
    {
        if (added > 0)
        {
            // Both the end search and the copy cover the old length, block-wise. For example,
            // appending 3 to a length of 64 costs 2·64/32 + 3 = 7 steps.
            spend (2 * length / bulkCharactersPerStep + static_cast<juce::int64> (added));
            length += static_cast<juce::int64> (added);
        }
    }

    size_t findEndOfToken (size_t from)
    {
        auto i = from;

        // Each name character is charged, as the parser reads them one by one.
        while (isXmlNameCharacter (at (i)))
        {
            ++i;
            spend (1);
        }

        return i;
    }

    void addName (size_t from, size_t to)
    {
        if (stopped)
            return;

        // Names are views into `text`, so a tag name and an attribute name that are equal count
        // once.
        names.insert (text.substr (from, to - from));

        if (names.size() > static_cast<size_t> (limits.names))
            stop();
    }

    void spend (juce::int64 steps)
    {
        result.steps += steps;

        // The total keeps growing after `stop`, so the reported steps can exceed the limit.
        if (result.steps > limits.steps)
            stop();
    }

    // From here on every character reads as the end of the text, so each of
    // the parser's loops ends at once.
    void stop()
    {
        stopped = true;
        result.withinLimits = false;
    }

    bool startsWith (size_t i, const char* ascii)
    {
        for (; *ascii != 0; ++i, ++ascii)
            if (at (i) != static_cast<juce::juce_wchar> (*ascii))
                return false;

        return true;
    }

    bool startsWithIgnoringCase (size_t i, const char* ascii)
    {
        for (; *ascii != 0; ++i, ++ascii)
        {
            const auto c = at (i);

            if (juce::CharacterFunctions::compareIgnoreCase (c, static_cast<juce::juce_wchar> (*ascii)) != 0)
                return false;
        }

        return true;
    }

    const Text text;
    // `end` moves only while an entity name is read as markup.
    size_t pos = 0, end;
    const XmlParserLimits limits;
    const Positions semicolons, closingBrackets, commentEnds, instructionEnds;

    // `outOfData` and `errorOccurred` mirror the parser's own flags; `stopped` is the walk's own
    // and is never cleared.
    bool outOfData = false, errorOccurred = false, stopped = false;
    std::unordered_set<Text, NameHash> names;
    XmlParserWork result;
};
} // namespace

XmlParserWork measureParserWork (const juce::String& text, const XmlParserLimits& limits)
{
    // As UTF-32, every index is one code point, which is how the parser steps. The buffer outlives
    // the temporary `Walk` that views it.
    const auto codePoints = text.toUTF32();
    return Walk ({ codePoints.getAddress(), codePoints.length() }, limits).run();
}
