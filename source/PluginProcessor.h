/*
 * Declares the reverb plug-in's processor. The value-tree state owns five parameters, and each
 * block reads their raw atomics through the references below. A block then measures the input,
 * chooses settings, steps the duck smoother and drives the reverb engine in place. prepareToPlay
 * has to run before any block, since it sets the engine's rate and the smoother's ramp. Each
 * block's input level and duck are stored, with relaxed ordering, in the public atomics.
 */
#pragma once

#include "DuckSmoother.h"
#include "ReverbEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class TovalenHalvaneAudioProcessor : public juce::AudioProcessor
{
public:
    TovalenHalvaneAudioProcessor();
    ~TovalenHalvaneAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Declared before the parameter references below, because the constructor initialises them
    // from this state; if it were declared after them, they would be looked up in a state not yet
    // built.
    juce::AudioProcessorValueTreeState parameters;

private:
    ReverbEngine reverbEngine;

public:
    std::atomic<float> inputLevel { 0.0f };

private:
    float inputPeak = 0.0f;
    DuckSmoother duckSmoother;

public:
    std::atomic<float> duckAmount { 0.0f };

private:
    // Direct references to the parameters' atomic values, so a block needs
    // no look-up by ID.
    const std::atomic<float>& wetValue;
    const std::atomic<float>& decayValue;
    const std::atomic<float>& widthValue;
    const std::atomic<float>& autoValue;
    const std::atomic<float>& modeValue;

    friend struct ProcessorProbe;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TovalenHalvaneAudioProcessor)
};
