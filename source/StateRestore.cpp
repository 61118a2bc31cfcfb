#include "StateRestore.h"

#include "FloatTolerance.h"
#include "ParameterGrid.h"
#include "ValueText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
const juce::Identifier idKey { "id" };
const juce::Identifier valueKey { "value" };

struct Plan
{
    juce::RangedAudioParameter* parameter;
    juce::ValueTree entry; // the child the parameter binds to, if any
    float value;           // what the parameter holds once the restore is done
};

// An attribute set aside while the value-tree state binds to the new tree.
struct HeldAttribute
{
    juce::ValueTree entry;
    juce::Identifier key;
    juce::var original;
    const Plan* plan;
};

float currentValue (const juce::AudioProcessorValueTreeState& state, const juce::RangedAudioParameter& parameter)
{
    return state.getRawParameterValue (parameter.paramID)->load();
}

float defaultValue (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getDefaultValue());
}

// The plan of the parameter that an entry's "id" names, if any.
template <typename Plans>
auto* planFor (Plans& plans, const juce::var& id)
{
    const auto text = id.toString();
    auto plan = std::find_if (plans.begin(), plans.end(), [&] (const Plan& p) { return p.parameter->paramID == text; });
    return plan != plans.end() ? &*plan : nullptr;
}

std::vector<Plan> planValues (const juce::AudioProcessorValueTreeState& state, const juce::ValueTree& restored)
{
    std::vector<Plan> plans;

    for (auto* p : state.processor.getParameters())
        if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);
            parameter != nullptr && state.getParameter (parameter->paramID) == parameter)
            plans.push_back ({ parameter, {}, currentValue (state, *parameter) });

    // The value-tree state binds a parameter to the last child naming it,
    // whatever its tag.
    for (const auto& child : restored)
        if (auto* plan = planFor (plans, child.getProperty (idKey)))
            plan->entry = child;

    for (auto& plan : plans)
    {
        const auto& entry = plan.entry;
        const auto& parameter = *plan.parameter;
        auto target = entry.hasProperty (valueKey) ? readValueText (entry[valueKey].toString()) : defaultValue (parameter);

        // A value that is no number at all counts as no value.
        if (std::isnan (target))
            target = defaultValue (parameter);

        const auto current = plan.value;

        if (! equalWithinTolerance (target, current))
        {
            const auto onGrid = bringOntoGrid (parameter, target);

            if (! equalWithinTolerance (onGrid, current))
                plan.value = onGrid;
        }
    }

    return plans;
}

// The value-tree state listens to its own tree and reads any value written
// into an entry back into the parameter, comparing exactly; a changed ID
// would even re-bind the parameter. Attributes put back after the restore go
// past it: they describe what the parameters already hold. The listener is a
// private base of the state; only a C-style cast can name it.
juce::ValueTree::Listener* treeListenerOf (juce::AudioProcessorValueTreeState& state)
{
    return (juce::ValueTree::Listener*) &state;
}

// The state's own lock, which its flush timer holds while it reads and writes
// the entries. The timer may run on a message thread of the framework's own
// while the host restores on its thread, so every write the restore makes
// into the state's tree has to happen under this lock too. The framework
// keeps the lock private; an explicit instantiation may name a private
// member, and this one hands it out.
template <juce::CriticalSection juce::AudioProcessorValueTreeState::*member>
struct StateLock
{
    friend juce::CriticalSection& lockOf (juce::AudioProcessorValueTreeState& state) { return state.*member; }
};

template struct StateLock<&juce::AudioProcessorValueTreeState::valueTreeChanging>;
juce::CriticalSection& lockOf (juce::AudioProcessorValueTreeState& state);
} // namespace

void restoreState (juce::AudioProcessorValueTreeState& state, juce::ValueTree restored)
{
    // Re-entrant: replaceState takes it again inside.
    const juce::ScopedLock lock (lockOf (state));

    const auto plans = planValues (state, restored);

    // While the state binds its parameters to the new tree, every entry it
    // binds reads as exactly the planned value (an entry without a value
    // gives the default, as planned), and every other child naming a
    // parameter is hidden from it. So the state sets each changing parameter
    // once, through the host, and leaves every other one alone.
    std::vector<HeldAttribute> held;

    for (auto entry : restored)
    {
        const auto* plan = planFor (plans, entry.getProperty (idKey));

        if (plan == nullptr)
            continue;

        if (entry != plan->entry)
        {
            held.push_back ({ entry, idKey, entry[idKey], plan });
            entry.setProperty (idKey, juce::String(), nullptr);
        }
        else if (entry.hasProperty (valueKey))
        {
            held.push_back ({ entry, valueKey, entry[valueKey], plan });
            entry.setProperty (valueKey, static_cast<double> (plan->value), nullptr);
        }
    }

    const auto childrenRead = restored.getNumChildren();
    state.replaceState (restored);

    // The hidden children get their IDs back as they were read; an entry
    // keeps its value text while that text still reads as the parameter's
    // value, and holds the value otherwise.
    auto* listener = treeListenerOf (state);

    for (auto& attribute : held)
    {
        const auto keep = attribute.key == idKey
                       || equalWithinTolerance (readValueText (attribute.original.toString()), attribute.plan->value);

        if (keep)
            attribute.entry.setPropertyExcludingListener (listener, attribute.key, attribute.original, nullptr);
    }

    // Entries the state appended for parameters the tree lacked get their
    // value here when the state's own flush had nothing to write.
    for (auto i = childrenRead; i < state.state.getNumChildren(); ++i)
    {
        auto entry = state.state.getChild (i);

        if (const auto* plan = planFor (plans, entry.getProperty (idKey)); plan != nullptr && ! entry.hasProperty (valueKey))
            entry.setProperty (valueKey, static_cast<double> (currentValue (state, *plan->parameter)), nullptr);
    }
}
