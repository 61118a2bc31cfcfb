// Any bytes through IComponent::setState of the built module, as a host
// reads them from a project file. The framework's wrapper first splits its
// private bypass record off the end, then hands the rest to the plug-in.
// Afterwards the controller, synchronised as hosts do, shows every parameter
// in range and not NaN, and the component's saved state restores to itself.

#include "RawVst3Module.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace Steinberg;

namespace
{
void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "broken: %s\n", what);
        std::abort();
    }
}

rawvst3::Module& module()
{
    static rawvst3::Module m (TOVALEN_BUILT_BUNDLE);
    require (m.isLoaded(), "the built module loads");
    return m;
}

struct Pair
{
    Pair()
    {
        component = module().createComponent();
        require (component != nullptr, "a component");

        TUID controllerId;
        component->getControllerClassId (controllerId);
        auto* factory = module().factory();
        factory->createInstance (reinterpret_cast<FIDString> (controllerId), Vst::IEditController_iid,
                                 reinterpret_cast<void**> (&controller));
        factory->release();
        require (controller != nullptr, "a controller");
        controller->initialize (nullptr);

        component->queryInterface (Vst::IConnectionPoint_iid, reinterpret_cast<void**> (&componentPoint));
        controller->queryInterface (Vst::IConnectionPoint_iid, reinterpret_cast<void**> (&controllerPoint));
        require (componentPoint != nullptr && controllerPoint != nullptr, "connection points");
        componentPoint->connect (controllerPoint);
        controllerPoint->connect (componentPoint);
    }

    ~Pair()
    {
        componentPoint->disconnect (controllerPoint);
        controllerPoint->disconnect (componentPoint);
        componentPoint->release();
        controllerPoint->release();
        controller->terminate();
        controller->release();
        rawvst3::Module::destroy (component);
    }

    // What a host shows after a restore: the controller synchronised from
    // the component's state.
    std::vector<double> checkedValues()
    {
        rawvst3::MemoryStream stream (rawvst3::saveState (*component));
        controller->setComponentState (&stream);

        std::vector<double> values;

        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info {};
            controller->getParameterInfo (i, info);
            const auto value = controller->getParamNormalized (info.id);
            require (! std::isnan (value), "no NaN");
            require (value >= 0.0 && value <= 1.0, "value in range");
            values.push_back (value);
        }

        return values;
    }

    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // One pair for the run, brought back to a fresh instance's state before
    // every input, so an input's result does not depend on the ones before.
    static auto& pair = *new Pair(); // left alive, as a host leaves a module loaded
    static const auto fresh = rawvst3::saveState (*pair.component);
    rawvst3::restoreState (*pair.component, fresh);

    rawvst3::restoreState (*pair.component, std::vector<char> (data, data + size));
    const auto values = pair.checkedValues();

    const auto saved = rawvst3::saveState (*pair.component);
    require (saved.size() >= 9 && std::memcmp (saved.data(), "VC2!", 4) == 0, "a saved blob");

    rawvst3::restoreState (*pair.component, saved);
    require (pair.checkedValues() == values, "a saved state restores to the same values");
    require (rawvst3::saveState (*pair.component) == saved, "a restored state saves to the same bytes");
    return 0;
}
