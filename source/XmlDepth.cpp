#include "XmlDepth.h"

#include "XmlNameCharacter.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace
{
using Text = std::basic_string_view<juce::juce_wchar>;
constexpr auto npos = Text::npos;

// Follows the parser's reading with a count in place of its recursion.
class Reader
{
public:
    explicit Reader (Text textToRead) : text (textToRead) {}

    XmlDepth read()
    {
        // Before the root the parser skips blanks, comments and the
        // declaration.
        for (;;)
        {
            pos = skipBlanks (pos);

            if (startsWith (pos, "<!--"))
            {
                if (! skipPast (pos + 4, "-->"))
                    return result;
            }
            else if (startsWith (pos, "<?"))
            {
                if (! skipPast (pos + 2, "?>"))
                    return result;
            }
            else
                break;
        }

        if (at (pos) == '<' && isXmlNameCharacter (at (pos + 1)))
            readElements();
        else if (pos < text.size())
            readLoosely (pos);

        return result;
    }

private:
    enum class Step { element, opened, closed, stopped };

    // From a "<" and a name to the end of the root, the end of the text or
    // the first thing read loosely.
    void readElements()
    {
        for (;;)
        {
            result.levels = std::max (result.levels, ++depth);

            auto step = readTag();

            while (step != Step::element)
            {
                if (step == Step::stopped)
                    return;

                if (step == Step::closed && --depth == 0)
                {
                    // The parser stops at the end of its root; what
                    // follows counts all the same.
                    readLoosely (pos);
                    return;
                }

                step = readContent();
            }
        }
    }

    // From the "<" of a start tag to the end of the tag: closed at "/>",
    // opened at ">".
    Step readTag()
    {
        pos = endOfName (pos + 1);

        for (;;)
        {
            pos = skipBlanks (pos);
            const auto c = at (pos);

            if (c == 0)
                return Step::stopped;

            if (c == '/' && at (pos + 1) == '>')
            {
                pos += 2;
                return Step::closed;
            }

            if (c == '>')
            {
                ++pos;
                return Step::opened;
            }

            // Anything but an attribute here (a comment, a stray character)
            // the parser skips or takes as the end of the element.
            if (! isXmlNameCharacter (c))
                return readLoosely (pos);

            // A value without quotes ends the element without an error, and
            // the parser reads on from there as text.
            const auto attribute = pos;
            pos = skipBlanks (endOfName (pos));

            if (at (pos) != '=')
                return readLoosely (attribute);

            pos = skipBlanks (pos + 1);
            const auto quote = at (pos);

            if (quote != '"' && quote != '\'')
                return readLoosely (attribute);

            for (++pos; at (pos) != quote;)
            {
                const auto v = at (pos);

                if (v == 0)
                    return Step::stopped;

                if (v == '&')
                {
                    if (! skipReference())
                        return readLoosely (pos);
                }
                else if (v == '<')
                {
                    // The framework's writer never leaves one in a value.
                    return readLoosely (pos);
                }
                else
                {
                    ++pos;
                }
            }

            ++pos;
        }
    }

    // The content of the innermost open element, up to the next start tag
    // (element) or closing tag (closed).
    Step readContent()
    {
        for (;;)
        {
            const auto c = at (pos);

            if (c == 0)
                return Step::stopped;

            if (c == '&')
            {
                if (! skipReference())
                    return readLoosely (pos);

                continue;
            }

            if (c != '<')
            {
                ++pos;
                continue;
            }

            if (startsWith (pos, "<!--"))
            {
                if (! skipPast (pos + 4, "-->"))
                    return Step::stopped;
            }
            else if (startsWith (pos, "<![CDATA["))
            {
                if (! skipPast (pos + 9, "]]>"))
                    return Step::stopped;
            }
            else if (startsWith (pos, "<?"))
            {
                if (! skipPast (pos + 2, "?>"))
                    return Step::stopped;
            }
            else if (at (pos + 1) == '/')
            {
                // Up to the next ">", whatever stands between, closes the
                // innermost element; without one, every element ends.
                const auto end = text.find ('>', pos);

                if (end == npos)
                    return Step::stopped;

                pos = end + 1;
                return Step::closed;
            }
            else if (isXmlNameCharacter (at (pos + 1)))
                return Step::element;
            else
                return readLoosely (pos);
        }
    }

    // Steps over a character reference or one of the five named ones, as
    // the parser reads them; false for any other "&", which the parser reads
    // in ways of its own (up to the next ";", or taking the next character).
    bool skipReference()
    {
        const auto start = pos + 1;

        for (const auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            if (startsWithIgnoringCase (start, name))
            {
                pos = start + std::strlen (name);
                return true;
            }
        }

        if (at (start) != '#')
            return false;

        const auto hex = at (start + 1) == 'x' || at (start + 1) == 'X';
        const auto digits = start + (hex ? 2 : 1);
        const size_t maxDigits = hex ? 8 : 12;
        auto end = digits;

        while (end - digits < maxDigits && (hex ? juce::CharacterFunctions::getHexDigitValue (at (end)) >= 0
                                                : at (end) >= '0' && at (end) <= '9'))
            ++end;

        if (end == digits || at (end) != ';')
            return false;

        pos = end + 1;
        return true;
    }

    // From `from` to the end: every "<" but those of "</" and "<!", which
    // the parser never takes for the start of an element, may open one more
    // level; and a "<!" that is neither a comment nor CDATA may be a
    // declaration.
    Step readLoosely (size_t from)
    {
        auto levels = depth;

        for (auto i = text.find ('<', from); i != npos; i = text.find ('<', i + 1))
        {
            if (at (i + 1) == '!')
                result.hasDeclaration = result.hasDeclaration
                                        || ! (startsWith (i, "<!--") || startsWith (i, "<![CDATA["));
            else if (at (i + 1) != '/')
                ++levels;
        }

        result.levels = std::max (result.levels, levels);
        return Step::stopped;
    }

    juce::juce_wchar at (size_t i) const { return i < text.size() ? text[i] : 0; }

    bool startsWith (size_t i, const char* ascii) const
    {
        for (; *ascii != 0; ++i, ++ascii)
            if (at (i) != static_cast<juce::juce_wchar> (*ascii))
                return false;

        return true;
    }

    bool startsWithIgnoringCase (size_t i, const char* lowerCaseAscii) const
    {
        for (; *lowerCaseAscii != 0; ++i, ++lowerCaseAscii)
        {
            const auto c = at (i);
            const auto lower = *lowerCaseAscii;
            const auto upper = lower >= 'a' && lower <= 'z' ? lower - 'a' + 'A' : lower;

            if (c != static_cast<juce::juce_wchar> (lower) && c != static_cast<juce::juce_wchar> (upper))
                return false;
        }

        return true;
    }

    // Moves just past the next `terminator` at or after `from`; false, and
    // no move, when there is none.
    bool skipPast (size_t from, const char* terminator)
    {
        for (auto i = from; i < text.size(); ++i)
        {
            if (startsWith (i, terminator))
            {
                pos = i + std::strlen (terminator);
                return true;
            }
        }

        return false;
    }

    // The parser's blanks, whichever characters the current locale counts.
    size_t skipBlanks (size_t i) const
    {
        while (juce::CharacterFunctions::isWhitespace (at (i)))
            ++i;

        return i;
    }

    size_t endOfName (size_t i) const
    {
        while (isXmlNameCharacter (at (i)))
            ++i;

        return i;
    }

    const Text text;
    size_t pos = 0;
    int depth = 0;
    XmlDepth result;
};
} // namespace

XmlDepth measureXmlDepth (const juce::String& text)
{
    const auto codePoints = text.toUTF32();
    return Reader ({ codePoints.getAddress(), codePoints.length() }).read();
}
