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

TEST (ParameterText, NumbersReadAsTheFrameworkReadsThem)
{
    TovalenHalvaneAudioProcessor processor;
    auto* decay = processor.parameters.getParameter ("DECAY");

    EXPECT_FLOAT_EQ (decay->convertFrom0to1 (decay->getValueForText ("2.5")), 2.5f);
    EXPECT_FLOAT_EQ (decay->convertFrom0to1 (decay->getValueForText ("nan")), 0.1f) << "no number reads as 0";
    EXPECT_FLOAT_EQ (decay->convertFrom0to1 (decay->getValueForText ("inf")), 6.0f);
}
