/*
 * Checks each parameter's text conversion. Values go to text, back to a value and to text again,
 * and the second text must match the first. Then a fixed set of malformed or foreign strings must
 * each parse to a value within 0..1. Failures are recorded and the loop moves on; parameter ranges
 * are checked at the end.
 */
#include "Validator.h"

#include <cmath>

// Every parameter's value to text and back, at random values and from texts
// that hold no value of its.
void validateValueText (Validator& v)
{
    auto plugin = v.open (48000.0, 512);

    if (plugin == nullptr)
        return;

    v.beginStep ("value to text and text to value");

    for (auto* parameter : plugin->getParameters())
    {
        const auto name = parameter->getName (32);

        for (int i = 0; i < 60 * v.rounds(); ++i)
        {
            // The first two passes pin the ends of the range, 0 and 1, and the rest are random.
            // With 2 rounds, each parameter gets 118 random values.
            const auto value = i == 0 ? 0.0f : (i == 1 ? 1.0f : v.random().nextFloat());
            const auto text = parameter->getText (value, 1024);
            const auto back = parameter->getValueForText (text);

            if (text.isEmpty() || ! std::isfinite (back) || back < 0.0f || back > 1.0f)
            {
                v.fail (name + ": " + juce::String (value) + " gives \"" + text + "\", read back as " + juce::String (back));
                // A bad read-back skips the comparison, since the second text would only repeat
                // the failure.
                continue;
            }

            const auto again = parameter->getText (back, 1024);
            // The texts must match, not the values: back may differ from value wherever the text
            // rounds it.
            v.expect (again == text, name + ": \"" + text + "\" reads back as " + juce::String (back) + ", shown as \"" + again + "\"");
        }

        for (const auto* odd : { "", " ", "abc", "-1", "1e30", "-1e30", "nan", "inf", "-inf", "0x10", "999999999999",
                                 "Tail", "On", "off", "\xc3\xa9" })
        {
            const auto back = parameter->getValueForText (juce::String::fromUTF8 (odd));
            v.expect (std::isfinite (back) && back >= 0.0f && back <= 1.0f,
                      name + ": the text \"" + juce::String::fromUTF8 (odd) + "\" reads as " + juce::String (back));
        }
    }

    v.checkParameters (*plugin, "after the texts");
}
