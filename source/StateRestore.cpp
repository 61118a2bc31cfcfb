#include "StateRestore.h"

#include "FloatTolerance.h"
#include "ParameterGrid.h"
#include "ValueText.h"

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

// The entry that the value-tree state binds to a parameter: the last child
// naming it, whatever its tag.
juce::ValueTree entryFor (const juce::ValueTree& root, const juce::String& parameterID)
{
    for (auto i = root.getNumChildren(); --i >= 0;)
        if (root.getChild (i).getProperty (idKey).toString() == parameterID)
            return root.getChild (i);

    return {};
}

std::vector<Plan> planValues (const juce::AudioProcessorValueTreeState& state, const juce::ValueTree& restored)
{
    std::vector<Plan> plans;

    for (auto* p : state.processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);

        if (parameter == nullptr || state.getParameter (parameter->paramID) != parameter)
            continue;

        const auto entry = entryFor (restored, parameter->paramID);
        auto target = entry.hasProperty (valueKey) ? readValueText (entry[valueKey].toString())
                                                   : defaultValue (*parameter);

        // A value that is no number at all counts as no value.
        if (std::isnan (target))
            target = defaultValue (*parameter);

        const auto current = currentValue (state, *parameter);
        auto value = current;

        if (! equalWithinTolerance (target, current))
        {
            const auto onGrid = bringOntoGrid (*parameter, target);

            if (! equalWithinTolerance (onGrid, current))
                value = onGrid;
        }

        plans.push_back ({ parameter, entry, value });
    }

    return plans;
}

const Plan* planFor (const std::vector<Plan>& plans, const juce::var& id)
{
    for (const auto& plan : plans)
        if (plan.parameter->paramID == id.toString())
            return &plan;

    return nullptr;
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
    for (const auto& plan : plans)
    {
        auto entry = entryFor (state.state, plan.parameter->paramID);

        if (! entry.hasProperty (valueKey) && state.state.indexOf (entry) >= childrenRead)
            entry.setProperty (valueKey, static_cast<double> (currentValue (state, *plan.parameter)), nullptr);
    }
}
