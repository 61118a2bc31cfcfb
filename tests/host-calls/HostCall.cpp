// One row of careless host calls on a fresh load of the built module, made
// through the VST 3 SDK's interfaces alone, as a host without JUCE makes them:
//
//   tovalen-host-call BUNDLE ROW
//
// Prints "UNSAFE: ..." for every call that gets an unsafe answer, and
// "SAFE ANSWERS" as its very last output when there was none. A crash, a
// sanitizer report or a hang (an alarm ends the process) leaves the last line
// unprinted.

#include "RawVst3Plugin.h"
#include "RealtimeGuard.h"

#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr int blockSize = 256;

int unsafeAnswers = 0;

void expect (bool safe, const std::string& what)
{
    if (! safe)
    {
        ++unsafeAnswers;
        std::printf ("UNSAFE: %s\n", what.c_str());
        std::fflush (stdout);
    }
}

void expectAnswer (tresult answer, tresult safeAnswer, const std::string& call)
{
    expect (answer == safeAnswer, call + " answered " + std::to_string (answer) + ", not " + std::to_string (safeAnswer));
}

template <typename Interface>
Interface* query (FUnknown* object, const TUID iid)
{
    void* result = nullptr;
    return object->queryInterface (iid, &result) == kResultOk ? static_cast<Interface*> (result) : nullptr;
}

// A host's stereo block: a tone on the inputs, or silence, and 1.0 on the
// outputs so that what the plug-in writes, silence included, shows.
struct Block
{
    // With tone false the inputs keep the zeros the vectors were built with; the warm-up block
    // uses this so the reverb is fed nothing. The outputs start at 1.0 either way.
    explicit Block (bool tone = true)
        : inputs (2, std::vector<float> (blockSize)),
          outputs (2, std::vector<float> (blockSize, 1.0f))
    {
        // Both channels get the same tone, bounded by ±0.5; for example, sample 20 is
        // 0.5·sin(1.0), about 0.42.
        for (auto& channel : inputs)
            for (size_t i = 0; tone && i < channel.size(); ++i)
                channel[i] = 0.5f * std::sin (0.05f * (float) i);

        // The pointer arrays point into the channel vectors' storage, so a copied Block would
        // still point at the original's samples.
        for (auto& channel : inputs)
            inputPointers.push_back (channel.data());

        for (auto& channel : outputs)
            outputPointers.push_back (channel.data());

        // Each bus header points at its pointer array, two channels each, matching the stereo
        // arrangement Instance sets.
        inBus.numChannels = 2;
        inBus.channelBuffers32 = inputPointers.data();
        outBus.numChannels = 2;
        outBus.channelBuffers32 = outputPointers.data();
    }

    // True only when every sample of both channels is exactly zero. Since the outputs start at
    // 1.0, a plug-in that never writes leaves them non-silent.
    bool outputIsSilent() const
    {
        for (auto& channel : outputs)
            for (auto sample : channel)
                if (sample != 0.0f)
                    return false;

        return true;
    }

    std::vector<std::vector<float>> inputs, outputs;
    std::vector<float*> inputPointers, outputPointers;
    AudioBusBuffers inBus {}, outBus {};
    // Declared after inBus and outBus, so both exist and are zeroed when this initializer runs.
    ProcessData data = rawvst3::processData (inBus, outBus, blockSize);
};

// A component as a host sets it up: both buses active and stereo, processing
// set up for blockSize at 48 kHz, switched on, and one silent block run. Until
// it is given a tone, its reverb holds nothing that could sound.
class Instance
{
public:
    // processor's initializer reads component, which works because component is declared first. A
    // null component gives a null processor.
    explicit Instance (const rawvst3::Module& module)
        : component (module.createComponent()),
          processor (component != nullptr ? query<IAudioProcessor> (component, IAudioProcessor_iid) : nullptr)
    {
        // Without a processor the set-up below is skipped, and the destructor skips stop and
        // release.
        if (processor == nullptr)
        {
            expect (false, "no audio processor");
            return;
        }

        // The buses are switched on and their arrangement is set before start, while the component
        // is still inactive.
        component->activateBus (kAudio, kInput, 0, true);
        component->activateBus (kAudio, kOutput, 0, true);
        SpeakerArrangement stereo = SpeakerArr::kStereo;
        expectAnswer (processor->setBusArrangements (&stereo, 1, &stereo, 1), kResultTrue, "setBusArrangements (stereo, stereo)");
        start (blockSize);

        // The first call may set things up; the ones after it are counted.
        Block warmUp (false);
        // This call goes straight to the processor rather than through process(), so heap use in
        // the first block is not counted.
        expectAnswer (processor->process (warmUp.data), kResultTrue, "the first process call");
    }

    // stop runs before the processor's reference is released. The component goes to
    // Module::destroy whether or not a processor was found.
    ~Instance()
    {
        if (processor != nullptr)
        {
            stop();
            processor->release();
        }

        rawvst3::Module::destroy (component);
    }

    tresult setUp (int32 maxSamplesPerBlock)
    {
        // Real-time mode, 32-bit samples and the given maximum block at 48 kHz. setupBlockSize
        // reuses this with out-of-range maxima.
        ProcessSetup setup { kRealtime, kSample32, maxSamplesPerBlock, 48000.0 };
        return processor->setupProcessing (setup);
    }

    // The order is setupProcessing, then setActive, then setProcessing; stop undoes the last two
    // in reverse.
    void start (int32 maxSamplesPerBlock)
    {
        expectAnswer (setUp (maxSamplesPerBlock), kResultTrue, "setupProcessing");
        component->setActive (true);
        processor->setProcessing (true);
    }

    void stop()
    {
        processor->setProcessing (false);
        component->setActive (false);
    }

    // Processes the block; a process call on the audio thread must not touch
    // the heap.
    tresult process (ProcessData& data, const std::string& what)
    {
        // heapCalls is read while the guard is still alive, so the count covers only the process
        // call.
        long heapCalls = 0;
        tresult answer = kResultFalse;

        {
            // The guard's scope ends before expect builds and prints its message, so that string
            // work is never charged to the plug-in.
            RealtimeGuard guard;
            answer = processor->process (data);
            heapCalls = guard.heapCalls();
        }

        expect (heapCalls == 0, what + ": " + std::to_string (heapCalls) + " heap calls");
        return answer;
    }

    // component goes to Module::destroy, while processor holds the reference from query and is
    // released in the destructor.
    IComponent* const component;
    IAudioProcessor* const processor;
};

//==============================================================================
void classIndex (const rawvst3::Module& module)
{
    // Each of the three factory references is released at the end of the function.
    auto* factory = module.factory();
    auto* factory2 = query<IPluginFactory2> (factory, IPluginFactory2_iid);
    auto* factory3 = query<IPluginFactory3> (factory, IPluginFactory3_iid);

    // The indices cover a positive index, negatives and both extremes of int; every one must be
    // refused with kInvalidArgument by all three getters.
    for (const auto index : { 2, -1, 1000000, INT_MIN, INT_MAX })
    {
        const auto at = " (" + std::to_string (index) + ")";
        PClassInfo info {};
        PClassInfo2 info2 {};
        PClassInfoW infoW {};
        expectAnswer (factory->getClassInfo (index, &info), kInvalidArgument, "getClassInfo" + at);
        expectAnswer (factory2->getClassInfo2 (index, &info2), kInvalidArgument, "getClassInfo2" + at);
        expectAnswer (factory3->getClassInfoUnicode (index, &infoW), kInvalidArgument, "getClassInfoUnicode" + at);
    }

    factory3->release();
    factory2->release();
    factory->release();
}

void createInstanceNulls (const rawvst3::Module& module)
{
    auto* factory = module.factory();
    // Class 0's cid is a real class ID, so each null-argument call below fails only because of the
    // null it is given. The answer of getClassInfo is not checked.
    PClassInfo info {};
    factory->getClassInfo (0, &info);

    // 0x1 is a non-null marker, so the next check can tell whether the refused call cleared obj.
    void* obj = reinterpret_cast<void*> (0x1);
    expectAnswer (factory->createInstance (info.cid, nullptr, &obj), kInvalidArgument, "createInstance (cid, nullptr, &obj)");
    expect (obj == nullptr, "createInstance (cid, nullptr, &obj) left obj set");

    obj = reinterpret_cast<void*> (0x1);
    expectAnswer (factory->createInstance (nullptr, IComponent_iid, &obj), kInvalidArgument, "createInstance (nullptr, iid, &obj)");
    expect (obj == nullptr, "createInstance (nullptr, iid, &obj) left obj set");

    // With no place to write a result, only the answer can be checked.
    expectAnswer (factory->createInstance (info.cid, IComponent_iid, nullptr), kInvalidArgument, "createInstance (cid, iid, nullptr)");
    factory->release();
}

// A refused arrangement keeps the one before it, stereo on both buses.
void expectStereoKept (IAudioProcessor& processor, const std::string& call)
{
    // The getter's answer is ignored, but arrangement starts at 0, so a getter that fails also
    // reads as a changed arrangement.
    for (const auto dir : { kInput, kOutput })
    {
        SpeakerArrangement arrangement = 0;
        processor.getBusArrangement (dir, 0, arrangement);
        expect (arrangement == SpeakerArr::kStereo, call + " changed the arrangement");
    }
}

void arrangementCounts (const rawvst3::Module& module)
{
    // stop comes first, so every setBusArrangements in this row is made while the component is
    // inactive.
    Instance instance (module);
    instance.stop();
    auto& processor = *instance.processor;
    // Five entries, so the call with five outputs never reads past the array.
    SpeakerArrangement monos[] = { SpeakerArr::kMono, SpeakerArr::kMono, SpeakerArr::kMono, SpeakerArr::kMono, SpeakerArr::kMono };

    // Counts larger than the single bus on each side expect kResultFalse; negative counts expect
    // kInvalidArgument.
    const struct { const char* call; int32 numIns, numOuts; tresult safeAnswer; } calls[] = {
        { "setBusArrangements (2 inputs, 1 output)", 2, 1, kResultFalse },
        { "setBusArrangements (1 input, 5 outputs)", 1, 5, kResultFalse },
        { "setBusArrangements (-1 inputs, 1 output)", -1, 1, kInvalidArgument },
        { "setBusArrangements (1 input, -1 outputs)", 1, -1, kInvalidArgument },
        { "setBusArrangements (INT_MIN inputs, INT_MIN outputs)", INT_MIN, INT_MIN, kInvalidArgument },
    };

    for (const auto& c : calls)
    {
        expectAnswer (processor.setBusArrangements (monos, c.numIns, monos, c.numOuts), c.safeAnswer, c.call);
        expectStereoKept (processor, c.call);
    }

    // An arrangement that fits is still taken.
    expectAnswer (processor.setBusArrangements (monos, 1, monos, 1), kResultTrue, "setBusArrangements (mono, mono)");
    // Only the output side is read back to confirm that mono was taken.
    SpeakerArrangement output = 0;
    processor.getBusArrangement (kOutput, 0, output);
    expect (output == SpeakerArr::kMono, "setBusArrangements (mono, mono) was not taken");
}

void arrangementNullArrays (const rawvst3::Module& module)
{
    // As in arrangementCounts, the arrangement calls are made while the component is stopped.
    Instance instance (module);
    instance.stop();
    auto& processor = *instance.processor;
    SpeakerArrangement mono = SpeakerArr::kMono;

    // A positive count with a null array must be refused, and stereo kept on both sides.
    expectAnswer (processor.setBusArrangements (nullptr, 1, &mono, 1), kInvalidArgument, "setBusArrangements (nullptr, 1, ...)");
    expectStereoKept (processor, "setBusArrangements (nullptr, 1, ...)");
    expectAnswer (processor.setBusArrangements (&mono, 1, nullptr, 1), kInvalidArgument, "setBusArrangements (..., nullptr, 1)");
    expectStereoKept (processor, "setBusArrangements (..., nullptr, 1)");

    // No array for no buses is no fault: the input keeps its arrangement.
    expectAnswer (processor.setBusArrangements (nullptr, 0, &mono, 1), kResultTrue, "setBusArrangements (nullptr, 0, mono, 1)");
}

void busDirection (const rawvst3::Module& module)
{
    Instance instance (module);
    instance.stop();

    // kInput and kOutput are the only bus directions, so 2, -1 and 7 all lie outside them. Each
    // must give zero buses and be refused by the bus calls.
    for (const auto dir : { 2, -1, 7 })
    {
        const auto at = " (direction " + std::to_string (dir) + ")";
        BusInfo info {};
        SpeakerArrangement arrangement = 0;
        expect (instance.component->getBusCount (kAudio, dir) == 0, "getBusCount (kAudio)" + at + " is not 0");
        expect (instance.component->getBusCount (kEvent, dir) == 0, "getBusCount (kEvent)" + at + " is not 0");
        expectAnswer (instance.component->getBusInfo (kAudio, dir, 0, info), kInvalidArgument, "getBusInfo" + at);
        expectAnswer (instance.component->activateBus (kAudio, dir, 0, false), kInvalidArgument, "activateBus" + at);
        expectAnswer (instance.processor->getBusArrangement (dir, 0, arrangement), kInvalidArgument, "getBusArrangement" + at);
    }
}

//==============================================================================
// A host's stream that hands its bytes over three at a time, with or without
// telling its size. Its last piece may come with a count that is not what it
// delivered, or it may never end.
class HostStream : public rawvst3::MemoryStream
{
public:
    // honest reports true counts. overReportsLast claims INT_MAX bytes for its final piece,
    // negativeLast claims -1, and endless never runs dry.
    enum class Kind { honest, overReportsLast, negativeLast, endless };

    HostStream (std::vector<char> bytes, bool sizedIn, Kind kindIn)
        : MemoryStream (std::move (bytes)), sized (sizedIn), kind (kindIn) {}

    // When sized is false, ISizeableStream is hidden, so the plug-in must read until the stream
    // stops giving bytes.
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (! sized && rawvst3::sameId (iid, ISizeableStream_iid))
        {
            *obj = nullptr;
            return kNoInterface;
        }

        return MemoryStream::queryInterface (iid, obj);
    }

    // An endless stream ignores its stored bytes and fills every request with 'x', always claiming
    // it read the full amount.
    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        if (kind == Kind::endless)
        {
            // max clamps a negative request to zero before the cast to size_t.
            std::memset (buffer, 'x', (size_t) std::max (0, numBytes));
            *numBytesRead = numBytes;
            return kResultOk;
        }

        // Reads at most 3 bytes per call; a request for 100 bytes gets 3.
        int32 count = 0;
        const auto answer = MemoryStream::read (buffer, std::min (numBytes, 3), &count);
        // A piece is last when it ends at the end of the data. count > 0 excludes later reads at
        // the end, which report their honest 0. For example, a 10-byte state comes as 3, 3, 3 and
        // 1, and only the 1-byte piece is last.
        int64 position = 0;
        tell (&position);
        const auto isLast = count > 0 && position == (int64) data().size();

        *numBytesRead = ! isLast ? count
                      : kind == Kind::overReportsLast ? INT_MAX
                      : kind == Kind::negativeLast ? -1
                      : count;
        return answer;
    }

private:
    const bool sized;
    const Kind kind;
};

// The bytes a newly created component saves. They serve as the reference for a state that stayed
// unchanged.
std::vector<char> freshState (const rawvst3::Module& module)
{
    auto* component = module.createComponent();
    auto saved = rawvst3::saveState (*component);
    rawvst3::Module::destroy (component);
    return saved;
}

// A state whose WET differs from a fresh component's, as a component saves it.
std::vector<char> otherState (const rawvst3::Module& module)
{
    auto bytes = freshState (module);
    // Both value strings are 18 characters long, so the copy overwrites in place without shifting
    // later bytes. If the text is absent, the bytes stay fresh and the check below reports it.
    const std::string from = R"("WET" value="0.2999999821186066")", to = R"("WET" value="0.7500000000000000")";
    const auto at = std::search (bytes.begin(), bytes.end(), from.begin(), from.end());

    if (at != bytes.end())
        std::copy (to.begin(), to.end(), at);

    // The edited bytes go through a restore and a save, so the result is in the exact form the
    // component writes. This lets callers compare saved bytes directly.
    auto* component = module.createComponent();
    rawvst3::restoreState (*component, bytes);
    const auto saved = rawvst3::saveState (*component);
    rawvst3::Module::destroy (component);
    expect (saved != freshState (module), "no state but the fresh one to restore");
    return saved;
}

// Restores a fresh component from the stream; the answer and the state that
// the component then saves.
std::pair<tresult, std::vector<char>> restoreFresh (const rawvst3::Module& module, HostStream& stream)
{
    // Each call uses its own component, so an earlier restore leaves nothing behind for a later
    // one.
    auto* component = module.createComponent();
    const auto answer = component->setState (&stream);
    auto saved = rawvst3::saveState (*component);
    rawvst3::Module::destroy (component);
    return { answer, saved };
}

// A suffix that tells which kind of stream a message is about.
const char* roadOf (bool sized) { return sized ? " (sized stream)" : " (stream of unknown size)"; }

void stateInPieces (const rawvst3::Module& module)
{
    // otherState is used rather than the fresh state, so a restore that silently did nothing would
    // not match.
    const auto state = otherState (module);

    for (const auto sized : { true, false })
    {
        HostStream stream (state, sized, HostStream::Kind::honest);
        const auto [answer, saved] = restoreFresh (module, stream);
        expectAnswer (answer, kResultTrue, std::string ("setState in pieces of 3 bytes") + roadOf (sized));
        expect (saved == state, std::string ("setState in pieces of 3 bytes did not restore the state") + roadOf (sized));
    }
}

// A stream that breaks leaves the state as it was, whatever it delivered.
void expectRefusedStream (const rawvst3::Module& module, HostStream::Kind kind, bool sized, const std::string& call)
{
    // otherState differs from the fresh state in WET, so applying any part of it shows up in the
    // comparison.
    HostStream stream (otherState (module), sized, kind);
    const auto [answer, saved] = restoreFresh (module, stream);
    expectAnswer (answer, kResultFalse, call + roadOf (sized));
    expect (saved == freshState (module), call + roadOf (sized) + " changed the state");
}

void stateOverReported (const rawvst3::Module& module)
{
    for (const auto sized : { true, false })
        expectRefusedStream (module, HostStream::Kind::overReportsLast, sized, "setState, last piece reported as INT_MAX bytes");
}

void stateNegativeCount (const rawvst3::Module& module)
{
    for (const auto sized : { true, false })
        expectRefusedStream (module, HostStream::Kind::negativeLast, sized, "setState, last piece reported as -1 bytes");
}

void stateEndless (const rawvst3::Module& module)
{
    // Only the stream of unknown size is tried.
    expectRefusedStream (module, HostStream::Kind::endless, false, "setState from an endless stream");
}

// The plug-in cannot tell the framework that it refused the bytes, so the
// answer is not checked here; the state must stay as it was.
void stateGarbage (const rawvst3::Module& module)
{
    // The same seed gives the same 1000 bytes on every run. Each byte is the top 8 bits of the
    // 32-bit value after one step, which wraps as unsigned arithmetic does.
    std::vector<char> garbage (1000);
    uint32 x = 12345;

    for (auto& byte : garbage)
    {
        x = x * 1664525u + 1013904223u;
        byte = (char) (x >> 24);
    }

    auto* component = module.createComponent();
    const auto answer = rawvst3::restoreState (*component, garbage);
    // The answer is printed for the log but not judged.
    std::printf ("setState (1000 bytes of garbage) answered %d\n", answer);
    expect (rawvst3::saveState (*component) == freshState (module), "setState (1000 bytes of garbage) changed the state");
    rawvst3::Module::destroy (component);
}

//==============================================================================
void parameterIndex (const rawvst3::Module& module)
{
    rawvst3::Plugin plugin (module);
    auto& controller = plugin.getController();

    // Five parameters and the framework's bypass; the last index still answers.
    const auto count = controller.getParameterCount();
    expect (count == 6, "getParameterCount is " + std::to_string (count));
    ParameterInfo parameter {};
    expectAnswer (controller.getParameterInfo (count - 1, parameter), kResultTrue, "getParameterInfo (last)");

    // 6 is the first index past the six expected parameters; the rest are negatives, a far index
    // and both extremes of int.
    for (const auto index : { -1, 6, 1000, INT_MIN, INT_MAX })
        expectAnswer (controller.getParameterInfo (index, parameter), kResultFalse,
                      "getParameterInfo (" + std::to_string (index) + ")");
}

void processSampleSize (const rawvst3::Module& module)
{
    Instance instance (module);

    // After a 32-bit set-up, both 64-bit samples and 7, which is neither sample size, must be
    // refused with the buffers left as they were.
    for (const auto sampleSize : { (int32) kSample64, 7 })
    {
        const auto call = "process with sample size " + std::to_string (sampleSize) + " after a 32-bit set-up";
        std::vector<std::vector<double>> inputs (2, std::vector<double> (blockSize, 0.25)),
                                         outputs (2, std::vector<double> (blockSize, 1.0));
        // These copies let the check below catch any write to inputs or outputs.
        const auto inputsBefore = inputs, outputsBefore = outputs;
        double* inputPointers[] = { inputs[0].data(), inputs[1].data() };
        double* outputPointers[] = { outputs[0].data(), outputs[1].data() };

        // In the SDK's AudioBusBuffers, channelBuffers64 shares storage with channelBuffers32, so
        // the assignments below replace the Block's float pointers with the double arrays.
        Block block;
        block.inBus.channelBuffers64 = inputPointers;
        block.outBus.channelBuffers64 = outputPointers;
        block.data.symbolicSampleSize = sampleSize;

        expectAnswer (instance.process (block.data, call), kResultFalse, call);
        expect (inputs == inputsBefore && outputs == outputsBefore, call + " touched the buffers");
    }
}

void setupBlockSize (const rawvst3::Module& module)
{
    Instance instance (module);

    // Each maximum is tried while the component is stopped. It must be refused, and processing is
    // then switched back on without a new set-up.
    for (const auto maxSamplesPerBlock : { INT_MIN, -1, INT_MAX })
    {
        const auto call = "setupProcessing (maxSamplesPerBlock " + std::to_string (maxSamplesPerBlock) + ")";
        instance.stop();
        expectAnswer (instance.setUp (maxSamplesPerBlock), kResultFalse, call);
        instance.component->setActive (true);
        instance.processor->setProcessing (true);

        // The set-up before it still holds.
        Block block;
        // The earlier set-up for blockSize must still be in force, so a full block processes
        // normally.
        expectAnswer (instance.process (block.data, "process after " + call), kResultTrue, "process after " + call);
        // Only the left channel's last sample is checked. It started at 1.0, so any value the
        // plug-in wrote there differs.
        expect (block.outputs[0][blockSize - 1] != 1.0f, "process after " + call + " wrote no output");
    }
}

void processNullBusArrays (const rawvst3::Module& module)
{
    Instance instance (module);

    // The block still carries its tone, but with no inputs the plug-in must write silence over the
    // 1.0 outputs.
    Block noInputs;
    noInputs.data.inputs = nullptr;
    instance.process (noInputs.data, "process with inputs null");
    expect (noInputs.outputIsSilent(), "process with inputs null did not silence the output");

    Block noOutputs;
    noOutputs.data.outputs = nullptr;
    // With no outputs there is nothing to inspect; only the heap count and the process surviving
    // the call are checked.
    instance.process (noOutputs.data, "process with outputs null");

    Block neither;
    neither.data.inputs = nullptr;
    neither.data.outputs = nullptr;
    instance.process (neither.data, "process with inputs and outputs null");
}

void processNegativeChannels (const rawvst3::Module& module)
{
    // Each count gets a fresh instance, so nothing from the -1 calls carries into the INT_MIN
    // ones.
    for (const auto numChannels : { -1, INT_MIN })
    {
        Instance instance (module);
        const auto count = std::to_string (numChannels);

        Block input;
        input.inBus.numChannels = numChannels;
        instance.process (input.data, "process with " + count + " input channels");
        expect (input.outputIsSilent(), "process with " + count + " input channels did not silence the output");

        Block output;
        output.outBus.numChannels = numChannels;
        instance.process (output.data, "process with " + count + " output channels");
    }
}

// main matches its second argument against these names; the first match runs.
const struct
{
    const char* name;
    std::function<void (const rawvst3::Module&)> run;
} rows[] = {
    { "class-index", classIndex },
    { "create-instance-nulls", createInstanceNulls },
    { "arrangement-counts", arrangementCounts },
    { "arrangement-null-arrays", arrangementNullArrays },
    { "bus-direction", busDirection },
    { "state-in-pieces", stateInPieces },
    { "state-over-reported", stateOverReported },
    { "state-negative-count", stateNegativeCount },
    { "state-endless", stateEndless },
    { "state-garbage", stateGarbage },
    { "parameter-index", parameterIndex },
    { "process-sample-size", processSampleSize },
    { "setup-block-size", setupBlockSize },
    { "process-null-bus-arrays", processNullBusArrays },
    { "process-negative-channels", processNegativeChannels },
};
} // namespace

int main (int argc, char** argv)
{
    // The exit code is 255 for a wrong argument count, a module that fails to load or an unknown
    // row, 1 when any check failed, and 0 after the final line.
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s BUNDLE ROW\n", argv[0]);
        return 255;
    }

    // A hang ends here, without the last line.
    alarm (60);

    // The module stays loaded for the whole row. Every instance made inside run is destroyed
    // before run returns.
    const rawvst3::Module module (argv[1]);

    if (! module.isLoaded())
    {
        std::fprintf (stderr, "cannot load %s\n", argv[1]);
        return 255;
    }

    for (const auto& row : rows)
    {
        if (row.name == std::string (argv[2]))
        {
            row.run (module);

            // Any failed check ends the row with exit code 1 and without the final line.
            if (unsafeAnswers > 0)
                return 1;

            std::printf ("SAFE ANSWERS\n");
            return 0;
        }
    }

    std::fprintf (stderr, "no row %s\n", argv[2]);
    return 255;
}
