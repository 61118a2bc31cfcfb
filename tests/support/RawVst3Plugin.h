/*
 * Plugin takes a component and an edit controller from a Module and connects them through
 * IConnectionPoint. It then maps parameter titles to IDs, activates one audio bus each way, and
 * sets up 32-bit realtime processing at 48 kHz in blocks of up to blockSize before switching
 * processing on. The destructor undoes these steps in reverse. process wraps two channel pointers
 * in a ProcessData, optionally with a ParameterChanges whose fixed queues each hold one point.
 * Construction stops at the first failure, so tests check isReady before anything else.
 */
#pragma once

// One plug-in instance as a host without JUCE drives it: the component and
// its edit controller, connected to each other, stereo buses, processing set
// up and switched on; and the parameter changes a host hands to process.

#include "RawVst3Module.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <array>
#include <map>

namespace rawvst3
{
// The last point of each parameter's queue is what the plug-in takes, so one
// point per parameter is all a test needs. Fixed storage: handing changes to
// process allocates nothing on the host's side.
class ParameterChanges : public Steinberg::Vst::IParameterChanges
{
public:
    // Only the count is reset; later set calls overwrite the old queues.
    void clear() { used = 0; }

    void set (Steinberg::Vst::ParamID id, double value)
    {
        // Beyond 16 entries further calls are dropped. Setting the same id twice takes two queues.
        if (used < queues.size())
            queues[used++] = Queue (id, value);
    }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return static_cast<Steinberg::int32> (used); }

    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override
    {
        // An index outside 0 .. used - 1 gives null.
        return index >= 0 && static_cast<size_t> (index) < used ? &queues[static_cast<size_t> (index)] : nullptr;
    }

    // The plug-in cannot add changes of its own: it gets null, with index 0.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID&, Steinberg::int32& index) override
    {
        index = 0;
        return nullptr;
    }

    // No interface is offered, not even FUnknown; these objects are reached only through the
    // pointers handed to process.
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }

    // Fixed counts: the test owns the storage, so references are not tracked.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    class Queue : public Steinberg::Vst::IParamValueQueue
    {
    public:
        Queue() = default;
        Queue (Steinberg::Vst::ParamID idIn, double valueIn) : id (idIn), value (valueIn) {}

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        Steinberg::int32 PLUGIN_API getPointCount() override { return 1; }

        Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                                Steinberg::Vst::ParamValue& pointValue) override
        {
            if (index != 0)
                return Steinberg::kResultFalse;

            // The single point sits at offset 0, so its value holds from the start of the block.
            sampleOffset = 0;
            pointValue = value;
            return Steinberg::kResultTrue;
        }

        Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32, Steinberg::Vst::ParamValue, Steinberg::int32&) override
        {
            return Steinberg::kResultFalse;
        }

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override
        {
            *obj = nullptr;
            return Steinberg::kNoInterface;
        }

        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

    private:
        Steinberg::Vst::ParamID id = 0;
        double value = 0.0;
    };

    // Sixteen queues is the most that set will fill.
    std::array<Queue, 16> queues;
    size_t used = 0;
};

// A 32-bit block as a host hands it over, one bus each way.
inline Steinberg::Vst::ProcessData processData (Steinberg::Vst::AudioBusBuffers& in, Steinberg::Vst::AudioBusBuffers& out,
                                                Steinberg::int32 numSamples)
{
    // Value-initialised, so every field not set below (events, context, output changes) is null or
    // zero.
    Steinberg::Vst::ProcessData data {};
    data.processMode = Steinberg::Vst::kRealtime;
    data.symbolicSampleSize = Steinberg::Vst::kSample32;
    data.numSamples = numSamples;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &in;
    data.outputs = &out;
    return data;
}

class Plugin
{
public:
    static constexpr int blockSize = 256;

    explicit Plugin (const Module& module)
        : component (module.createComponent()),
          controller (module.create<Steinberg::Vst::IEditController> (1, Steinberg::Vst::IEditController_iid))
    {
        // On any failure processor stays null, which makes isReady false; the destructor copes
        // with whatever was made.
        if (component == nullptr || controller == nullptr
            || component->queryInterface (Steinberg::Vst::IAudioProcessor_iid, reinterpret_cast<void**> (&processor))
                   != Steinberg::kResultOk)
            return;

        connect();

        for (Steinberg::int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Steinberg::Vst::ParameterInfo info {};
            controller->getParameterInfo (i, info);
            // Titles become the keys. Two parameters with the same title would leave one entry and
            // fail the count in isReady.
            ids[titleOf (info)] = info.id;
        }

        // Buses are activated and setupProcessing is called while the component is inactive. Then
        // setActive and setProcessing follow, in the order VST 3 states require.
        component->activateBus (Steinberg::Vst::kAudio, Steinberg::Vst::kInput, 0, true);
        component->activateBus (Steinberg::Vst::kAudio, Steinberg::Vst::kOutput, 0, true);

        // Realtime mode, 32-bit samples, blockSize as the largest block, and the sample rate.
        Steinberg::Vst::ProcessSetup setup { Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, blockSize, 48000.0 };
        processor->setupProcessing (setup);
        component->setActive (true);
        processor->setProcessing (true);
    }

    ~Plugin()
    {
        if (processor != nullptr)
        {
            // Stops processing before deactivating, the reverse of construction. The release drops
            // the reference that queryInterface added.
            processor->setProcessing (false);
            component->setActive (false);
            processor->release();
        }

        disconnect();

        if (controller != nullptr)
        {
            controller->terminate();
            controller->release();
        }

        Module::destroy (component);
    }

    Plugin (const Plugin&) = delete;
    Plugin& operator= (const Plugin&) = delete;

    // Exactly six parameters are expected.
    bool isReady() const { return processor != nullptr && ids.size() == 6; }

    // The host's ID of a parameter, by its title ("Wet" ... "Mode", "Bypass").
    Steinberg::Vst::ParamID idOf (const std::string& title) const { return ids.at (title); }

    // These dereference without a check, so isReady must hold first.
    Steinberg::Vst::IComponent& getComponent() { return *component; }
    Steinberg::Vst::IEditController& getController() { return *controller; }

    // One stereo block in place.
    Steinberg::tresult process (std::array<float*, 2> channels, int numSamples,
                                Steinberg::Vst::IParameterChanges* changes = nullptr)
    {
        Steinberg::Vst::AudioBusBuffers in {}, out {};
        in.numChannels = out.numChannels = 2;
        // Input and output share the same pointers, so the block is processed in place. numSamples
        // is meant to stay within the blockSize announced in setupProcessing.
        in.channelBuffers32 = out.channelBuffers32 = channels.data();

        auto data = processData (in, out, numSamples);
        // Null means no parameter changes for this block.
        data.inputParameterChanges = changes;
        return processor->process (data);
    }

private:
    static std::string titleOf (const Steinberg::Vst::ParameterInfo& info)
    {
        std::string title;

        // The title is 16-bit units, each narrowed to char, so only ASCII titles come through
        // intact; reading stops at the first zero.
        for (auto c : info.title)
        {
            if (c == 0)
                break;

            title += static_cast<char> (c);
        }

        return title;
    }

    // Hosts connect the two halves directly; the controller finds its
    // processor through the component.
    void connect()
    {
        // Each successful query adds a reference, which disconnect releases.
        component->queryInterface (Steinberg::Vst::IConnectionPoint_iid, reinterpret_cast<void**> (&componentPoint));
        controller->queryInterface (Steinberg::Vst::IConnectionPoint_iid, reinterpret_cast<void**> (&controllerPoint));

        // If either side lacks the interface, nothing is connected, but the side that was found is
        // still released in disconnect.
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);
        }
    }

    void disconnect()
    {
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }

        // Both points are released whether or not they were connected.
        for (auto* point : { componentPoint, controllerPoint })
            if (point != nullptr)
                point->release();
    }

    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IConnectionPoint* componentPoint = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerPoint = nullptr;
    std::map<std::string, Steinberg::Vst::ParamID> ids;
};
} // namespace rawvst3
