#include "PluginProcessor.h"

#include "InputAnalysis.h"
#include "PluginEditor.h"
#include "ReverbSettings.h"
#include "StateBlob.h"
#include "StateRestore.h"
#include "ValueText.h"

#include <climits>
#include <cmath>

namespace
{
const std::atomic<float>& rawValue (juce::AudioProcessorValueTreeState& state, const char* parameterID)
{
    auto* value = state.getRawParameterValue (parameterID);
    jassert (value != nullptr);
    return *value;
}

std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter (const char* parameterID, const char* name,
                                                               float minimum, float maximum, float defaultValue)
{
    const juce::NormalisableRange<float> range { minimum, maximum, 0.01f };

    // Read as a saved state's value text, except that "nan" counts as no
    // number: the range cannot bring a not-a-number into itself, and a host
    // that sets the value it reads from a text would hand it to the reverb.
    const auto attributes = juce::AudioParameterFloatAttributes().withValueFromStringFunction (
        [] (const juce::String& text)
        {
            const auto value = readValueText (text);
            return std::isnan (value) ? 0.0f : value;
        });

    // The initial value is the default brought onto the 0.01 grid, as a
    // restored default would be, so a fresh instance and a restored one agree.
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { parameterID, 0 }, name, range,
                                                        range.snapToLegalValue (defaultValue), attributes);
}
} // namespace

TovalenHalvaneAudioProcessor::TovalenHalvaneAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "PARAMETERS", createParameterLayout()),
      wetValue (rawValue (parameters, "WET")),
      decayValue (rawValue (parameters, "DECAY")),
      widthValue (rawValue (parameters, "WIDTH")),
      autoValue (rawValue (parameters, "AUTO")),
      modeValue (rawValue (parameters, "MODE"))
{
}

TovalenHalvaneAudioProcessor::~TovalenHalvaneAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout TovalenHalvaneAudioProcessor::createParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> list;
    list.push_back (makeFloatParameter ("WET", "Wet", 0.0f, 1.0f, 0.3f));
    list.push_back (makeFloatParameter ("DECAY", "Decay", 0.1f, 6.0f, 1.5f));
    list.push_back (makeFloatParameter ("WIDTH", "Width", 0.0f, 1.0f, 1.0f));
    list.push_back (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "AUTO", 0 }, "Auto", false));
    list.push_back (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "MODE", 0 }, "Mode",
                                                                  juce::StringArray { "Short", "Long", "Tail" }, 1));
    return { list.begin(), list.end() };
}

const juce::String TovalenHalvaneAudioProcessor::getName() const { return "TovalenHalvane"; }

void TovalenHalvaneAudioProcessor::prepareToPlay (double sampleRate, int)
{
    reverbEngine.prepare (sampleRate);

    // One duck step per block; a rate too low for a whole step (or no rate at
    // all) leaves no ramp, so a new target is taken at once.
    const auto rampLength = std::floor (0.08 * sampleRate);
    duckSmoother.setUp (rampLength >= 1.0 ? static_cast<int> (std::min (rampLength, double (INT_MAX))) : 0);
}

void TovalenHalvaneAudioProcessor::releaseResources()
{
    reverbEngine.reset();
}

void TovalenHalvaneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // Output channels that the layout gives no input (the second channel of
    // mono in, stereo out) carry no signal. The framework's VST 3 client hands
    // them over holding its scratch buffer's last content, that is the
    // previous block's output; run through the reverb again at its dry gain
    // above 1, that would grow block by block without bound.
    const auto firstOutputOnly = getTotalNumInputChannels();
    const auto endOfOutputs = std::min (getTotalNumOutputChannels(), buffer.getNumChannels());

    for (auto channel = firstOutputOnly; channel < endOfOutputs; ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    const auto measurement = measureInput (buffer);
    inputLevel.store (measurement.level, std::memory_order_relaxed);
    inputPeak = measurement.peak;

    ParameterValues values;
    values.wet = wetValue.load (std::memory_order_relaxed);
    values.decay = decayValue.load (std::memory_order_relaxed);
    values.width = widthValue.load (std::memory_order_relaxed);
    values.autoMode = autoValue.load (std::memory_order_relaxed);
    values.mode = modeValue.load (std::memory_order_relaxed);

    const auto settings = chooseReverbSettings (values, measurement.level, inputPeak, buffer.getNumChannels());

    duckSmoother.setTarget (duckTarget (measurement.level));
    const auto duck = duckSmoother.getNextValue();
    duckAmount.store (duck, std::memory_order_relaxed);

    reverbEngine.setMix (duckedWet (settings.wet, duck));
    reverbEngine.setDecay (settings.decay);
    reverbEngine.setWidth (settings.width);
    reverbEngine.process (buffer);
}

double TovalenHalvaneAudioProcessor::getTailLengthSeconds() const { return 5.0; }
bool TovalenHalvaneAudioProcessor::acceptsMidi() const { return false; }
bool TovalenHalvaneAudioProcessor::producesMidi() const { return false; }
bool TovalenHalvaneAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* TovalenHalvaneAudioProcessor::createEditor()
{
    return new TovalenHalvaneAudioProcessorEditor (*this);
}

bool TovalenHalvaneAudioProcessor::hasEditor() const { return true; }

int TovalenHalvaneAudioProcessor::getNumPrograms() { return 1; }
int TovalenHalvaneAudioProcessor::getCurrentProgram() { return 0; }
void TovalenHalvaneAudioProcessor::setCurrentProgram (int) {}
const juce::String TovalenHalvaneAudioProcessor::getProgramName (int) { return {}; }
void TovalenHalvaneAudioProcessor::changeProgramName (int, const juce::String&) {}

void TovalenHalvaneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // copyState holds the state's lock for the flush and the copy only.
    writeStateBlob (parameters.copyState(), destData);
}

void TovalenHalvaneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto restored = readStateBlob (data, sizeInBytes); restored.isValid())
        restoreState (parameters, restored);
}

bool TovalenHalvaneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TovalenHalvaneAudioProcessor();
}
