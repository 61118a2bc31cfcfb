/*
 * Provides a processor wired to a listener that stands in for the host, with helpers to set and
 * read parameters by ID and to save and restore state blobs. Every parameter notification lands in
 * reported, including those caused by set, so a test clears it when only a later restore's
 * notifications should count.
 */
#pragma once

#include "PluginProcessor.h"
#include "StateText.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// A processor with a listener in the place of the host: the framework's VST 3
// client hears of parameter changes through exactly this interface.
struct StateProbe : juce::AudioProcessorListener
{
    // Registering here and removing in the destructor ties the listener to the processor member
    // for exactly its lifetime.
    StateProbe() { processor.addListener (this); }
    ~StateProbe() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float) override
    {
        // Records the changed parameter's name, upper-cased, so tests can compare it with IDs such
        // as WET; the new value is ignored.
        reported.push_back (p->getParameters()[index]->getName (100).toUpperCase());
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    float value (const char* id) const { return processor.parameters.getRawParameterValue (id)->load(); }

    std::map<std::string, float> values() const
    {
        std::map<std::string, float> result;
        // The map keeps the five IDs in alphabetical order, so two snapshots compare entry by
        // entry.
        for (const auto* id : { "WET", "DECAY", "WIDTH", "AUTO", "MODE" })
            result[id] = value (id);
        return result;
    }

    void set (const char* id, float raw)
    {
        auto* parameter = processor.parameters.getParameter (id);
        // setValueNotifyingHost takes a normalised value, so the raw one is converted first; the
        // call also reaches audioProcessorParameterChanged above and grows reported.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (raw));
    }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    // The XML text of a saved blob.
    std::string savedText()
    {
        const auto block = save();
        // Skips the block's first 8 bytes and stops before its last byte (size − 9 characters in
        // all), leaving only the XML text.
        return { static_cast<const char*> (block.getData()) + 8, block.getSize() - 9 };
    }

    void restore (const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    }

    TovalenHalvaneAudioProcessor processor;
    std::vector<juce::String> reported;
};

// Lets TEST_F bodies call set, value, save and restore directly on one processor per test.
struct StateFixture : testing::Test, StateProbe
{
};

// The text a fresh instance saves: entries ordered by ID, with the default WET written as its full
// float digits.
inline const std::string freshText =
    R"(<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="AUTO" value="0.0"/>)"
    R"(<PARAM id="DECAY" value="1.5"/><PARAM id="MODE" value="1.0"/>)"
    R"(<PARAM id="WET" value="0.2999999821186066"/><PARAM id="WIDTH" value="1.0"/></PARAMETERS>)";
