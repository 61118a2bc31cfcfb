// The buffers that real hosts hand to process, on the built module through
// the raw VST 3 interfaces: buses wider than their arrangement (Ardour's
// strict-I/O mono track), buses that cannot be used, and blocks longer than
// the host promised. Every host channel is a heap block of exactly its length,
// so a read or write past one is caught in the sanitizer build.

#include "BuiltModule.h"
#include "Noise.h"
#include "RawVst3Plugin.h"
#include "RealtimeGuard.h"


#include <gtest/gtest.h>

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr int promisedBlock = 256;
constexpr int numBlocks = 24;

// Host memory: channels of exactly numSamples floats each, and the array of
// pointers to them that a host passes.
struct Channels
{
    Channels (int numChannels, int numSamples) : storage ((size_t) numChannels, std::vector<float> ((size_t) numSamples))
    {
        pointToStorage();
    }

    Channels (const Channels& other) : storage (other.storage) { pointToStorage(); }
    Channels (Channels&&) = default;

    void pointToStorage()
    {
        pointers.clear();

        for (auto& channel : storage)
            pointers.push_back (channel.data());
    }

    std::vector<float>& operator[] (size_t i) { return storage[i]; }

    std::vector<std::vector<float>> storage;
    std::vector<float*> pointers;
};

bool allZero (const std::vector<float>& samples)
{
    return std::all_of (samples.begin(), samples.end(), [] (float x) { return x == 0.0f; });
}

// One instance, set up and activated as a host does it: buses activated,
// arrangements set, processing set up for promisedBlock, then switched on.
class Instance
{
public:
    Instance (const rawvst3::Module& module, SpeakerArrangement in, SpeakerArrangement out,
              int maxSamplesPerBlock = promisedBlock)
        : component (module.createComponent())
    {
        if (component == nullptr
            || component->queryInterface (IAudioProcessor_iid, reinterpret_cast<void**> (&processor)) != kResultOk)
            return;

        component->activateBus (kAudio, kInput, 0, true);
        component->activateBus (kAudio, kOutput, 0, true);
        arranged = processor->setBusArrangements (&in, 1, &out, 1) == kResultTrue;

        ProcessSetup setup { kRealtime, kSample32, maxSamplesPerBlock, 48000.0 };
        processor->setupProcessing (setup);
        component->setActive (true);
        processor->setProcessing (true);
    }

    ~Instance()
    {
        if (processor != nullptr)
        {
            processor->setProcessing (false);
            component->setActive (false);
            processor->release();
        }

        rawvst3::Module::destroy (component);
    }

    bool isReady() const { return processor != nullptr && arranged; }

    tresult process (std::vector<float*>& inputs, std::vector<float*>& outputs, int numSamples)
    {
        AudioBusBuffers in {};
        in.numChannels = (int32) inputs.size();
        in.channelBuffers32 = inputs.data();

        AudioBusBuffers out {};
        out.numChannels = (int32) outputs.size();
        out.channelBuffers32 = outputs.data();

        auto data = rawvst3::processData (in, out, numSamples);
        return processor->process (data);
    }

private:
    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
    bool arranged = false;
};

// The first numChannels channels of a seeded noise signal, block by block.
Channels signalBlock (int numChannels, int block, int numSamples = promisedBlock)
{
    const auto noise = makeNoise (numChannels, numSamples, 1000 + block, 0.4f);
    Channels channels (numChannels, numSamples);

    for (int c = 0; c < numChannels; ++c)
        std::copy_n (noise.getReadPointer (c), numSamples, channels[(size_t) c].begin());

    return channels;
}

// What the plug-in gives for the signal when the host passes exactly the
// arranged channels, in separate input and output buffers.
// Only the first soundingInputs inputs carry the signal; the rest are silent.
std::vector<Channels> reference (const rawvst3::Module& module, SpeakerArrangement in, SpeakerArrangement out,
                                 int numIn, int numOut, int soundingInputs)
{
    Instance instance (module, in, out);
    EXPECT_TRUE (instance.isReady());
    std::vector<Channels> result;

    for (int block = 0; block < numBlocks; ++block)
    {
        auto input = signalBlock (numIn, block);

        for (auto ch = (size_t) soundingInputs; ch < (size_t) numIn; ++ch)
            std::fill (input[ch].begin(), input[ch].end(), 0.0f);
        Channels output (numOut, promisedBlock);
        EXPECT_EQ (instance.process (input.pointers, output.pointers, promisedBlock), kResultTrue);
        result.push_back (std::move (output));
    }

    return result;
}

struct HostBuffers : BuiltModuleTest {};
} // namespace

// Ardour 7's strict-I/O mono track: stereo in, mono out arranged, then two
// channels each way; the track's buffer is input 0 and output 0 at once,
// input 1 is the silent buffer that every track shares, output 1 is scratch.
TEST_F (HostBuffers, ArdoursMonoTrackGetsTheStereoReverbOnItsOneChannel)
{
    const auto expected = reference (builtModule(), SpeakerArr::kStereo, SpeakerArr::kStereo, 2, 2, 1);

    Instance instance (builtModule(), SpeakerArr::kStereo, SpeakerArr::kMono);
    ASSERT_TRUE (instance.isReady());

    std::vector<float> track (promisedBlock), sharedSilence (promisedBlock), scratch (promisedBlock);
    std::vector<float*> inputs { track.data(), sharedSilence.data() };
    std::vector<float*> outputs { track.data(), scratch.data() };
    long heapCalls = 0;

    for (int block = 0; block < numBlocks; ++block)
    {
        const auto signal = signalBlock (1, block);
        std::copy (signal.storage[0].begin(), signal.storage[0].end(), track.begin());
        std::fill (scratch.begin(), scratch.end(), 1.0f);

        {
            RealtimeGuard guard;
            EXPECT_EQ (instance.process (inputs, outputs, promisedBlock), kResultTrue);
            heapCalls += block > 0 ? guard.heapCalls() : 0;
        }

        ASSERT_EQ (track, expected[(size_t) block].storage[0]) << "block " << block;
        EXPECT_TRUE (allZero (scratch)) << "block " << block;
    }

    EXPECT_FALSE (allZero (track));
    EXPECT_TRUE (allZero (sharedSilence));
    EXPECT_EQ (heapCalls, 0);
}

// Channels beyond the arrangement are neither read nor left holding what
// was there; the arranged ones sound as if the host had passed only them.
TEST_F (HostBuffers, WiderBusesProcessTheirArrangedChannels)
{
    const struct
    {
        const char* name;
        SpeakerArrangement in, out;
        int arrangedIn, arrangedOut, passedIn, passedOut;
    } cases[] = {
        { "mono/mono passed two and two", SpeakerArr::kMono, SpeakerArr::kMono, 1, 1, 2, 2 },
        { "stereo/mono passed two and two", SpeakerArr::kStereo, SpeakerArr::kMono, 2, 1, 2, 2 },
        { "mono/stereo passed two and three", SpeakerArr::kMono, SpeakerArr::kStereo, 1, 2, 2, 3 },
        { "stereo/stereo passed four and four", SpeakerArr::kStereo, SpeakerArr::kStereo, 2, 2, 4, 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto expected = reference (builtModule(), c.in, c.out, c.arrangedIn, c.arrangedOut, c.arrangedIn);

        Instance instance (builtModule(), c.in, c.out);
        ASSERT_TRUE (instance.isReady());

        for (int block = 0; block < numBlocks; ++block)
        {
            // The surplus inputs carry loud noise of their own, which must
            // not reach the output.
            const auto input = signalBlock (c.arrangedIn, block);
            const auto surplus = makeNoise (c.passedIn, promisedBlock, 7 + block, 1.0f);
            Channels hostInput (c.passedIn, promisedBlock);

            for (int ch = 0; ch < c.passedIn; ++ch)
                std::copy_n (ch < c.arrangedIn ? input.storage[(size_t) ch].data() : surplus.getReadPointer (ch),
                             promisedBlock, hostInput[(size_t) ch].begin());

            Channels output (c.passedOut, promisedBlock);

            for (auto& channel : output.storage)
                std::fill (channel.begin(), channel.end(), 1.0f);

            ASSERT_EQ (instance.process (hostInput.pointers, output.pointers, promisedBlock), kResultTrue);

            for (int ch = 0; ch < c.passedOut; ++ch)
            {
                if (ch < c.arrangedOut)
                    ASSERT_EQ (output[(size_t) ch], expected[(size_t) block].storage[(size_t) ch]) << "block " << block << " channel " << ch;
                else
                    ASSERT_TRUE (allZero (output[(size_t) ch])) << "block " << block << " channel " << ch;
            }
        }
    }
}

// Buses the plug-in cannot use give silence on every output channel it has
// a pointer for, and nothing breaks.
TEST_F (HostBuffers, UnusableBusesGiveSilence)
{
    const struct
    {
        const char* name;
        int passedIn, passedOut;
        int nullIn, nullOut; // index of a null channel, or -1
    } cases[] = {
        { "input narrower than arranged", 1, 2, -1, -1 },
        { "output narrower than arranged", 2, 1, -1, -1 },
        { "no channels on either bus", 0, 0, -1, -1 },
        { "a null input channel", 2, 2, 1, -1 },
        { "a null output channel", 2, 2, -1, 0 },
        { "a null surplus output channel", 2, 3, -1, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Instance instance (builtModule(), SpeakerArr::kStereo, SpeakerArr::kStereo);
        ASSERT_TRUE (instance.isReady());

        for (int block = 0; block < 4; ++block)
        {
            auto input = signalBlock (c.passedIn, block);
            Channels output (c.passedOut, promisedBlock);

            for (auto& channel : output.storage)
                std::fill (channel.begin(), channel.end(), 1.0f);

            if (c.nullIn >= 0)
                input.pointers[(size_t) c.nullIn] = nullptr;

            if (c.nullOut >= 0)
                output.pointers[(size_t) c.nullOut] = nullptr;

            instance.process (input.pointers, output.pointers, promisedBlock);

            for (int ch = 0; ch < c.passedOut; ++ch)
                if (ch != c.nullOut)
                    EXPECT_TRUE (allZero (output[(size_t) ch])) << "block " << block << " channel " << ch;
        }
    }
}

// A host that passes more samples than it promised in setupProcessing gets
// them processed in pieces of the promised size, with the output that those
// pieces would have given, and nothing written past any buffer.
TEST_F (HostBuffers, BlocksLongerThanPromisedRunInPiecesOfThePromisedSize)
{
    const int blockLengths[] = { 4096, 1000, promisedBlock, 1, 4096 };

    Instance longBlocks (builtModule(), SpeakerArr::kStereo, SpeakerArr::kStereo);
    Instance pieces (builtModule(), SpeakerArr::kStereo, SpeakerArr::kStereo);
    ASSERT_TRUE (longBlocks.isReady() && pieces.isReady());

    long heapCalls = 0;

    for (int block = 0; block < (int) std::size (blockLengths); ++block)
    {
        const auto length = blockLengths[block];
        auto signal = signalBlock (2, block, length);

        // In place, as most hosts pass a long block.
        Channels inPlace = signal;

        {
            RealtimeGuard guard;
            ASSERT_EQ (longBlocks.process (inPlace.pointers, inPlace.pointers, length), kResultTrue);
            heapCalls += block > 0 ? guard.heapCalls() : 0;
        }

        for (int start = 0; start < length; start += promisedBlock)
        {
            const auto pieceLength = std::min (promisedBlock, length - start);
            Channels input (2, pieceLength), output (2, pieceLength);

            for (size_t ch = 0; ch < 2; ++ch)
                std::copy_n (signal[ch].begin() + start, pieceLength, input[ch].begin());

            ASSERT_EQ (pieces.process (input.pointers, output.pointers, pieceLength), kResultTrue);

            for (size_t ch = 0; ch < 2; ++ch)
                ASSERT_TRUE (std::equal (output[ch].begin(), output[ch].end(), inPlace[ch].begin() + start))
                    << "block " << block << " channel " << ch << " from " << start;
        }
    }

    EXPECT_EQ (heapCalls, 0);
}
