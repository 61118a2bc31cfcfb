/*
 * Runs the plug-in across every combination of six sample rates and six block sizes, rotating four
 * mono and stereo bus layouts between activations. It then checks that a refused 5.1 layout, a
 * double prepareToPlay and repeated suspend and resume cycles leave the plug-in working.
 * processFor feeds noise whose amplitude changes from block to block through Validator::process,
 * using views into one 4096-frame storage buffer. Each activation ends with a parameter check and
 * a silence check.
 */
#include "Validator.h"

namespace
{
struct Layout
{
    const char* name;
    juce::AudioChannelSet input, output;
};

const Layout layouts[] = {
    { "stereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo() },
    { "mono", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono() },
    { "mono to stereo", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() },
    { "stereo to mono", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() },
};

// Returns false and records a failure when the plug-in refuses the layout; callers skip that
// activation.
bool applyLayout (Validator& v, juce::AudioPluginInstance& plugin, const Layout& layout)
{
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (layout.input);
    buses.outputBuses.add (layout.output);

    if (! plugin.setBusesLayout (buses))
    {
        v.fail (juce::String ("the layout ") + layout.name + " was refused");
        return false;
    }

    return true;
}

// Noise whose loudness changes from block to block, so the level, the
// transient test and the duck all move.
float amplitudeFor (juce::Random& random)
{
    // Five equally likely levels from silence to 4.0, which is past full scale.
    switch (random.nextInt (5))
    {
        case 0: return 0.0f;
        case 1: return 0.01f;
        case 2: return 0.2f;
        case 3: return 1.0f;
        default: return 4.0f;
    }
}

void processFor (Validator& v, juce::AudioPluginInstance& plugin, int channels, int blockSize, int totalSamples,
                 const juce::String& where)
{
    // 4096 frames is the most a random-length block (nextInt (4097)) can ask for, and every fixed
    // size passed in is at most that.
    juce::AudioBuffer<float> storage (channels, 4096);
    auto& random = v.random();

    for (int done = 0; done < totalSamples;)
    {
        // blockSize 0 means a random length from 0 to 4096 for each block, empty blocks included.
        const auto length = blockSize > 0 ? blockSize : random.nextInt (4097);
        juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), channels, 0, length);
        fillNoise (block, random, amplitudeFor (random));
        v.process (plugin, block, where + ", block of " + juce::String (length));
        // Empty blocks still advance by one so the loop ends.
        done += std::max (length, 1);
    }
}
} // namespace

// Every common rate and block size, mono and stereo layouts changed between
// activations, preparing twice in a row, and suspend and resume.
void validateProcessing (Validator& v)
{
    auto plugin = v.open (44100.0, 512);

    if (plugin == nullptr)
        return;

    v.beginStep ("rates, block sizes and layouts");
    int activation = 0;

    for (int round = 0; round < v.rounds(); ++round)
    {
        for (const auto rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 })
        {
            for (const auto blockSize : { 1, 64, 250, 512, 1024, 0 })
            {
                // activation keeps counting across rates and rounds, so consecutive activations
                // change layout; in the first round, rate index r and size index b give layout (6r
                // + b) mod 4.
                const auto& layout = layouts[activation++ % 4];
                const auto where = juce::String (layout.name) + " at " + juce::String (rate) + " Hz, blocks of "
                                   + (blockSize > 0 ? juce::String (blockSize) : juce::String ("0..4096"));

                // Released before the layout change, as between a host's activations.
                plugin->releaseResources();

                // applyLayout has already reported the refusal, so only the activation is skipped.
                if (! applyLayout (v, *plugin, layout))
                    continue;

                v.randomiseParameters (*plugin, v.random());
                const auto maximumBlock = blockSize > 0 ? blockSize : 4096;
                plugin->prepareToPlay (rate, maximumBlock);

                // Two channels for the mixed layouts, since the buffer must hold both the input
                // and the output side.
                const auto channels = std::max (layout.input.size(), layout.output.size());
                // At least eight blocks and at least a tenth of a second. At 48000 Hz with
                // 512-frame blocks that is max (4096, 4800) = 4800. Size 0 counts as 1, so it also
                // gives 4800. One-sample blocks run a quarter of that, 1200 at 48000 Hz.
                const auto totalSamples = std::max (8 * std::max (blockSize, 1), static_cast<int> (rate / 10.0));
                processFor (v, *plugin, channels, blockSize, blockSize == 1 ? totalSamples / 4 : totalSamples, where);

                v.checkParameters (*plugin, where);
                v.checkSilenceAfterRelease (*plugin, rate, maximumBlock, where);
            }
        }
    }

    v.beginStep ("a refused layout leaves the plug-in working");
    {
        plugin->releaseResources();
        juce::AudioProcessor::BusesLayout surround;
        surround.inputBuses.add (juce::AudioChannelSet::create5point1());
        surround.outputBuses.add (juce::AudioChannelSet::create5point1());
        // The 5.1 request must be refused; stereo is then reapplied so processing can continue.
        v.expect (! plugin->setBusesLayout (surround), "a 5.1 output was accepted");
        applyLayout (v, *plugin, layouts[0]);
        plugin->prepareToPlay (48000.0, 512);
        processFor (v, *plugin, 2, 512, 48000 / 4, "after a refused layout");
    }

    v.beginStep ("prepareToPlay twice without releaseResources");
    {
        plugin->prepareToPlay (48000.0, 512);
        processFor (v, *plugin, 2, 512, 48000 / 4, "first preparation");
        // Two more preparations with no release in between; the last one (44100 Hz, 4096) is what
        // the processing below must fit.
        plugin->prepareToPlay (96000.0, 256);
        plugin->prepareToPlay (44100.0, 4096);
        // Random lengths up to 4096 fit the last preparation's maximum block.
        processFor (v, *plugin, 2, 0, 44100 / 2, "after preparing twice");
        v.checkSilenceAfterRelease (*plugin, 44100.0, 4096, "after preparing twice");
    }

    v.beginStep ("suspend and resume");

    for (int cycle = 0; cycle < 6 * v.rounds(); ++cycle)
    {
        // Even cycles resume at 48000 Hz and odd ones at 44100 Hz, so the rate changes on every
        // resume.
        const auto rate = cycle % 2 == 0 ? 48000.0 : 44100.0;
        plugin->prepareToPlay (rate, 512);
        processFor (v, *plugin, 2, 512, 4096, "cycle " + juce::String (cycle));
        plugin->releaseResources();
    }

    v.checkSilenceAfterRelease (*plugin, 48000.0, 512, "after suspend and resume");
    plugin->releaseResources();
}
