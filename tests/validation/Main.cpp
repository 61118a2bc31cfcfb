// Puts the built plug-in through what strict validators and real sessions do
// to it, through the project's VST 3 host.
//
//   tovalen-validate [--seed N] [--rounds K] [--only step[,step...]]
//
// The seed fixes every random choice; rounds scales how much each step does.
// Exits with 1 if any check failed.

#include "PluginHost.h"
#include "Validator.h"

#include <cstdio>
#include <map>

namespace
{
const std::map<juce::String, void (*) (Validator&)> steps {
    { "open", validateOpening },       { "process", validateProcessing }, { "bypass", validateBypass },
    { "automation", validateAutomation }, { "threads", validateThreads }, { "editor", validateEditor },
    { "state", validateState },         { "text", validateValueText },
};
} // namespace

int main (int argc, char* argv[])
{
    juce::int64 seed = 1;
    int rounds = 1;
    juce::StringArray chosen;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (argv[i]);
        const juce::String value (i + 1 < argc ? argv[i + 1] : "");

        if (argument == "--seed" && value.isNotEmpty())
            seed = value.getLargeIntValue(), ++i;
        else if (argument == "--rounds" && value.isNotEmpty())
            rounds = value.getIntValue(), ++i;
        else if (argument == "--only" && value.isNotEmpty())
            chosen.addTokens (value, ",", ""), ++i;
        else
        {
            std::printf ("usage: %s [--seed N] [--rounds K] [--only step[,step...]]\nsteps:", argv[0]);

            for (const auto& [name, run] : steps)
                std::printf (" %s", name.toRawUTF8());

            std::printf ("\n");
            return 2;
        }
    }

    for (const auto& name : chosen)
    {
        if (steps.count (name) == 0)
        {
            std::printf ("no step called %s\n", name.toRawUTF8());
            return 2;
        }
    }

    juce::ScopedJuceInitialiser_GUI juce;
    PluginHost::enableDesktopWindows();

    std::printf ("validating with seed %lld, %d round(s)\n", static_cast<long long> (seed), rounds);
    Validator validator (seed, rounds);

    for (const auto& [name, run] : steps)
    {
        if (! chosen.isEmpty() && ! chosen.contains (name))
            continue;

        const auto start = juce::Time::getMillisecondCounterHiRes();
        std::printf ("%s\n", name.toRawUTF8());
        run (validator);
        std::printf ("  (%.1f s)\n", (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
    }

    std::printf ("%d failure(s)\n", validator.failures());
    return validator.failures() == 0 ? 0 : 1;
}
