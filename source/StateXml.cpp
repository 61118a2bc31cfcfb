#include "StateXml.h"

#include "ValueText.h"

#include <type_traits>

namespace
{
constexpr int maximumAttributes = 1024;

// An element's list of attributes. JUCE 7's XmlElement keeps it private,
// finds its i-th attribute by walking the list from the start and adds one
// only after looking through the list for its name, so a whole element costs
// the square of its attributes either way. An explicit instantiation may name
// a private member; this one hands the list out.
template <auto member>
struct AttributeList
{
    friend auto& attributesOf (juce::XmlElement& element) { return element.*member; }
    friend const auto& attributesOf (const juce::XmlElement& element) { return element.*member; }
};

template struct AttributeList<&juce::XmlElement::attributes>;
auto& attributesOf (juce::XmlElement& element);
const auto& attributesOf (const juce::XmlElement& element);

juce::String textOf (const juce::var& value)
{
    const auto isNumber = value.isDouble() || value.isInt() || value.isInt64() || value.isBool();
    return isNumber ? formatValueText (static_cast<double> (value)) : value.toString();
}

class TreeReader
{
public:
    juce::ValueTree read (const juce::XmlElement& element)
    {
        juce::ValueTree tree (typeOf (element.getTagName()));

        for (const auto* attribute = attributesOf (element).get(); attribute != nullptr;
             attribute = attribute->nextListItem.get())
        {
            tree.setProperty (attribute->name, attribute->value, nullptr);

            if (tree.getNumProperties() > maximumAttributes)
                return {};
        }

        for (const auto* child : element.getChildIterator())
        {
            if (child->isTextElement())
                continue;

            const auto converted = read (*child);

            if (! converted.isValid())
                return {};

            tree.appendChild (converted, nullptr);
        }

        return tree;
    }

private:
    // The parser's tags are the string pool's own texts, so equal tags share
    // their characters, and a run of them needs one search of the pool.
    const juce::Identifier& typeOf (const juce::String& tag)
    {
        if (tag.getCharPointer() != lastTag.getCharPointer())
        {
            lastTag = tag;
            lastType = tag;
        }

        return lastType;
    }

    juce::String lastTag;
    juce::Identifier lastType;
};
} // namespace

std::unique_ptr<juce::XmlElement> stateToXml (const juce::ValueTree& tree)
{
    auto element = std::make_unique<juce::XmlElement> (tree.getType());

    auto& attributes = attributesOf (*element);
    using Attribute = std::remove_pointer_t<decltype (attributes.get())>;
    std::remove_reference_t<decltype (attributes)>::Appender appender (attributes);

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        appender.append (new Attribute (name, textOf (tree.getProperty (name))));
    }

    // The framework's own createXml prepends in reverse order too: appending
    // walks the list of children to its end.
    for (auto i = tree.getNumChildren(); --i >= 0;)
        element->prependChildElement (stateToXml (tree.getChild (i)).release());

    return element;
}

juce::ValueTree stateFromXml (const juce::XmlElement& element)
{
    return TreeReader().read (element);
}
