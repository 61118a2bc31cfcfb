// A host that restores states on its main thread while its audio thread
// automates every parameter, and never opens the editor: the framework then
// runs the parameter state's flush timer on a message thread of its own, at
// the same time as the restore. Built with ThreadSanitizer, any unguarded
// access the two make to the state's tree is reported.

#include "BuiltModule.h"
#include "Noise.h"
#include "RawVst3Plugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Steinberg;

namespace
{
constexpr auto restoringTime = std::chrono::seconds (3);

std::vector<char> blobOf (const std::string& root)
{
    return rawvst3::blobOf (R"(<?xml version="1.0" encoding="UTF-8"?> )" + root);
}

// The saved states a project or a preset may bring: the plug-in's own, value
// texts kept as written that differ slightly from the stored numbers,
// entries without a value, missing entries, repeated entries and entries the
// plug-in does not know.
const char* const roots[] = {
    R"(<PARAMETERS><PARAM id="AUTO" value="0.0"/><PARAM id="DECAY" value="1.5"/><PARAM id="MODE" value="1.0"/>)"
    R"(<PARAM id="WET" value="0.2999999821186066"/><PARAM id="WIDTH" value="1.0"/></PARAMETERS>)",
    R"(<PARAMETERS><PARAM id="AUTO" value="1"/><PARAM id="DECAY" value="2.35"/><PARAM id="MODE" value="2"/>)"
    R"(<PARAM id="WET" value="0.30000001"/><PARAM id="WIDTH" value="0.5"/></PARAMETERS>)",
    R"(<PARAMETERS><PARAM id="WET" value="0.3"/><PARAM id="DECAY"/><PARAM id="MODE" value="0.0"/></PARAMETERS>)",
    R"(<PARAMETERS><PARAM id="MODE" value="2.0"/><PARAM id="WIDTH" value="0.25"/><PARAM id="MODE" value="0.0"/>)"
    R"(<EXTRA id="WET" value="0.7"/><OTHER id="X" value="1"/></PARAMETERS>)",
    R"(<PARAMETERS/>)",
};

struct RestoreUnderAutomation : BuiltModuleTest {};
} // namespace

TEST_F (RestoreUnderAutomation, StatesRestoreWhileTheAudioThreadAutomates)
{
    rawvst3::Plugin plugin (builtModule());
    ASSERT_TRUE (plugin.isReady());
    auto& component = plugin.getComponent();

    // The framework's own record behind a blob, as the plug-in saves it.
    const auto fresh = rawvst3::saveState (component);
    const std::vector<char> tail (fresh.begin() + (long) blobOf (roots[0]).size(), fresh.end());

    std::vector<std::vector<char>> states;

    for (const auto* root : roots)
    {
        auto state = blobOf (root);
        state.insert (state.end(), tail.begin(), tail.end());
        states.push_back (std::move (state));
    }

    std::vector<Vst::ParamID> automated;

    for (const auto* title : { "Wet", "Decay", "Width", "Auto", "Mode" })
        automated.push_back (plugin.idOf (title));

    std::atomic<bool> stop { false };
    std::atomic<long> blocks { 0 };

    std::thread audio ([&] {
        juce::Random random (7);
        juce::AudioBuffer<float> block (2, rawvst3::Plugin::blockSize);
        rawvst3::ParameterChanges changes;

        while (! stop.load())
        {
            changes.clear();

            for (const auto id : automated)
                changes.set (id, random.nextDouble());

            fillNoise (block, random, 0.5f);
            plugin.process ({ block.getWritePointer (0), block.getWritePointer (1) }, rawvst3::Plugin::blockSize, &changes);
            ++blocks;
        }
    });

    juce::Random random (11);
    int restores = 0;

    for (const auto end = std::chrono::steady_clock::now() + restoringTime; std::chrono::steady_clock::now() < end;)
    {
        // Pauses after the restore and after the save, so the flush timer
        // also comes between them.
        EXPECT_EQ (rawvst3::restoreState (component, states[(size_t) restores % states.size()]), kResultTrue);
        std::this_thread::sleep_for (std::chrono::milliseconds (random.nextInt (11)));
        EXPECT_FALSE (rawvst3::saveState (component).empty());
        std::this_thread::sleep_for (std::chrono::milliseconds (random.nextInt (11)));
        ++restores;
    }

    stop = true;
    audio.join();

    // Both sides did real work.
    EXPECT_GT (restores, 50);
    EXPECT_GT (blocks.load(), 50);

    // Without automation a restored state comes back byte for byte, its kept
    // value texts included.
    ASSERT_EQ (rawvst3::restoreState (component, states[1]), kResultTrue);
    EXPECT_EQ (rawvst3::saveState (component), states[1]);
}
