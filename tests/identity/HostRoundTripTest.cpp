// A state saved by one instance of the built bundle, loaded through JUCE's
// VST 3 hosting as a DAW loads it, restored into a second instance.

#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadInstance()
{
    juce::String error;
    auto instance = PluginHost::load (PluginHost::builtBundle(), 48000.0, 512, error);
    // EXPECT instead of ASSERT lets the helper return a value. The test checks both instances
    // itself.
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

std::vector<float> valuesOf (juce::AudioPluginInstance& instance)
{
    std::vector<float> values;
    for (auto* parameter : instance.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

void setByName (juce::AudioPluginInstance& instance, const juce::String& name, float normalised)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (100) == name)
            return parameter->setValueNotifyingHost (normalised);

    ADD_FAILURE() << "no parameter " << name;
}
} // namespace

TEST (HostRoundTrip, SecondInstanceGetsTheSameParametersAndBytes)
{
    auto first = loadInstance();
    auto second = loadInstance();
    ASSERT_TRUE (first && second);

    // Values of an untouched instance, kept to show that the restore really changed something.
    const auto fresh = valuesOf (*second);

    setByName (*first, "Wet", 0.5f);
    setByName (*first, "Decay", 1.0f);
    setByName (*first, "Mode", 1.0f);
    setByName (*first, "Auto", 1.0f);
    // Bypass is set too, so the saved bytes carry the framework's bypass value along with the
    // plug-in's own.
    setByName (*first, "Bypass", 1.0f);

    juce::MemoryBlock saved;
    first->getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 239u);

    second->setStateInformation (saved.getData(), (int) saved.getSize());

    EXPECT_EQ (valuesOf (*second), valuesOf (*first));
    EXPECT_NE (valuesOf (*second), fresh);

    juce::MemoryBlock savedAgain;
    second->getStateInformation (savedAgain);
    // Saving the restored instance must give the same bytes, not only the same values.
    EXPECT_EQ (savedAgain, saved);
}
