// Text to value never leaves a parameter's range, whatever the text.

#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (ParameterText, EveryTextReadsAsANormalisedValueWithinRange)
{
    TovalenHalvaneAudioProcessor processor;

    for (auto* parameter : processor.getParameters())
    {
        for (const auto* text : { "nan", "NaN", "-nan", "inf", "-inf", "1e30", "-1e30", "abc", "" })
        {
            const auto value = parameter->getValueForText (text);
            EXPECT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f)
                << parameter->getName (32) << " reads \"" << text << "\" as " << value;
        }
    }
}

// Host text entry reads numbers as a saved state's value texts are read.
TEST (ParameterText, NumbersReadAsValueTextsRead)
{
    TovalenHalvaneAudioProcessor processor;

    const struct { const char* id; const char* text; float value; } cases[] = {
        { "DECAY", "2.5", 2.5f },
        { "DECAY", "nan", 0.1f }, // no number reads as 0
        { "DECAY", "inf", 6.0f },
        { "DECAY", "1e4294967296", 6.0f },
        { "WET", "1e-4294967297", 0.0f },
        { "WET", " 0.25", 0.25f },
    };

    for (const auto& c : cases)
    {
        auto* parameter = processor.parameters.getParameter (c.id);
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getValueForText (c.text)), c.value)
            << c.id << " \"" << c.text << "\"";
    }
}
