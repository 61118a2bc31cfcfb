// Any bytes into setStateInformation: afterwards every parameter is in its
// range and not NaN, a save gives a well-formed blob, and restoring that blob
// changes nothing, tells the host nothing and saves to the same bytes.

#include "PluginProcessor.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
struct HostProbe : juce::AudioProcessorListener
{
    // Counts each parameter change the processor reports to its listeners, as a host would receive
    // them.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++reports; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    int reports = 0;
};

void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "broken: %s\n", what);
        std::abort();
    }
}

std::vector<float> checkedValues (TovalenHalvaneAudioProcessor& processor)
{
    std::vector<float> values;

    for (auto* p : processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);
        require (parameter != nullptr, "a ranged parameter");

        // The raw value is checked against the parameter's own range, and the normalised value
        // against 0 to 1.
        const auto raw = processor.parameters.getRawParameterValue (parameter->paramID)->load();
        const auto& range = parameter->getNormalisableRange();
        require (! std::isnan (raw), "no NaN");
        require (raw >= range.start && raw <= range.end, "value in range");
        require (parameter->getValue() >= 0.0f && parameter->getValue() <= 1.0f, "normalised value in range");
        values.push_back (raw);
    }

    return values;
}

void checkBlob (const juce::MemoryBlock& blob)
{
    const auto* bytes = static_cast<const unsigned char*> (blob.getData());
    // Nine bytes at least: four of magic, a four-byte little-endian length and a final zero; the
    // length must count exactly the bytes between them, so a 109-byte blob carries 100.
    require (blob.getSize() >= 9, "blob size");
    require (std::memcmp (bytes, "VC2!", 4) == 0, "blob magic");
    require (juce::ByteOrder::littleEndianInt (bytes + 4) == blob.getSize() - 9, "blob length");
    require (bytes[blob.getSize() - 1] == 0, "terminating zero");

    // Every byte between the length field and the final zero must be neither zero nor a line
    // break.
    for (size_t i = 8; i + 1 < blob.getSize(); ++i)
        require (bytes[i] != 0 && bytes[i] != '\n' && bytes[i] != '\r', "one line of text");
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Left alive to the end of the process, as a host leaves the framework.
    new juce::ScopedJuceInitialiser_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // A new processor for each input, so no state carries from one input to the next.
    TovalenHalvaneAudioProcessor processor;
    HostProbe host;
    processor.addListener (&host);

    // setStateInformation takes an int size, so larger inputs are cut to INT_MAX bytes.
    processor.setStateInformation (data, static_cast<int> (std::min<size_t> (size, INT_MAX)));
    const auto values = checkedValues (processor);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    checkBlob (saved);

    // Reset, since the first restore may report changes; only the second restore must stay silent.
    host.reports = 0;
    processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    require (checkedValues (processor) == values, "a saved state restores to the same values");
    require (host.reports == 0, "restoring the current state tells the host nothing");

    juce::MemoryBlock again;
    processor.getStateInformation (again);
    require (again == saved, "a restored state saves to the same bytes");

    processor.removeListener (&host);
    return 0;
}
