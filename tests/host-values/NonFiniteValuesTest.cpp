// A NaN from the host, on either road by which a host sets a parameter: the
// parameter changes in process() and the controller's setParamNormalized.
// It never reaches a parameter, the audio stays finite, and the next finite
// value works as usual.

#include "Noise.h"
#include "BuiltModule.h"
#include "RawVst3Plugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Steinberg;

namespace
{
constexpr int blockSize = rawvst3::Plugin::blockSize;
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

enum class Road { process, controller };

struct Host
{
    explicit Host (const rawvst3::Module& module) : plugin (module) {}

    // A block of noise through the plug-in, with the changes given; true
    // when every sample that comes back is finite.
    bool processBlock (rawvst3::ParameterChanges* changes = nullptr)
    {
        fillNoise (buffer, random, 0.5f);
        plugin.process ({ buffer.getWritePointer (0), buffer.getWritePointer (1) }, blockSize, changes);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                if (! std::isfinite (buffer.getSample (ch, i)))
                    return false;

        return true;
    }

    // Sets a parameter the way the road does and runs the block that
    // follows; true when that block is finite.
    bool setAndProcess (Road road, Vst::ParamID id, double value, tresult* answer = nullptr)
    {
        if (road == Road::controller)
        {
            const auto result = plugin.getController().setParamNormalized (id, value);

            if (answer != nullptr)
                *answer = result;

            return processBlock();
        }

        rawvst3::ParameterChanges changes;
        changes.set (id, value);
        return processBlock (&changes);
    }

    rawvst3::Plugin plugin;
    juce::Random random { 42 };
    juce::AudioBuffer<float> buffer { 2, blockSize };
};

struct NonFiniteValues : BuiltModuleTest {};
} // namespace

TEST_F (NonFiniteValues, NaNLeavesTheParameterAndTheAudioAsTheyWere)
{
    for (const auto* title : { "Wet", "Decay", "Width", "Auto", "Mode", "Bypass" })
    {
        for (const auto road : { Road::process, Road::controller })
        {
            SCOPED_TRACE (std::string (title) + (road == Road::process ? " through process" : " through the controller"));

            Host host (builtModule());
            ASSERT_TRUE (host.plugin.isReady());
            const auto id = host.plugin.idOf (title);
            auto& controller = host.plugin.getController();

            for (int block = 0; block < 4; ++block)
                ASSERT_TRUE (host.processBlock());

            const auto stateBefore = rawvst3::saveState (host.plugin.getComponent());
            const auto valueBefore = controller.getParamNormalized (id);

            tresult answer = kResultOk;
            EXPECT_TRUE (host.setAndProcess (road, id, notANumber, &answer)) << "the block with the NaN";

            if (road == Road::controller)
                EXPECT_NE (answer, kResultOk);

            for (int block = 0; block < 4; ++block)
                EXPECT_TRUE (host.processBlock()) << "block " << block << " after the NaN";

            EXPECT_EQ (controller.getParamNormalized (id), valueBefore);
            EXPECT_EQ (rawvst3::saveState (host.plugin.getComponent()), stateBefore);

            // 0.9 differs from every default, so the state shows it arrived.
            EXPECT_TRUE (host.setAndProcess (road, id, 0.9)) << "the block with the next finite value";

            for (int block = 0; block < 4; ++block)
                EXPECT_TRUE (host.processBlock()) << "block " << block << " after the finite value";

            EXPECT_NE (rawvst3::saveState (host.plugin.getComponent()), stateBefore);

            if (road == Road::controller)
                EXPECT_EQ (controller.getParamNormalized (id), 0.9);
        }
    }
}
