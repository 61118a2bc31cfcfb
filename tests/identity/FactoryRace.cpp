// A freshly loaded module whose first GetPluginFactory calls come from many
// threads at once, as hosts that scan on several threads make them. Every
// thread must get a factory with both class records complete.
//
//   tovalen-factory-race BUNDLE
//
// When every thread saw them, prints "COMPLETE RECORDS ON EVERY THREAD" as its
// last line and exits with 0; otherwise exits with the number of threads that
// saw anything else.

#include "RawVst3Module.h"

#include <cstdio>
#include <thread>

using namespace Steinberg;

namespace
{
constexpr int numThreads = 8;

bool seesCompleteRecords (const rawvst3::Module& module)
{
    auto* factory = module.factory();

    if (factory == nullptr)
        return false;

    auto complete = factory->countClasses() == 2;

    for (int32 index = 0; index < 2 && complete; ++index)
    {
        PClassInfo info {};
        complete = factory->getClassInfo (index, &info) == kResultOk
                && std::string (info.name) == "TOVALEN HALVANE";
    }

    factory->release();
    return complete;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s BUNDLE\n", argv[0]);
        return 255;
    }

    const rawvst3::Module module (argv[1]);

    if (! module.isLoaded())
    {
        std::fprintf (stderr, "cannot load %s\n", argv[1]);
        return 255;
    }

    std::atomic<int> waiting { numThreads };
    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;

    for (int i = 0; i < numThreads; ++i)
        threads.emplace_back ([&] {
            // All threads leave the spin together, so their first calls overlap.
            --waiting;
            while (waiting.load() > 0) {}

            if (! seesCompleteRecords (module))
                ++failures;
        });

    for (auto& thread : threads)
        thread.join();

    if (failures.load() == 0)
        std::printf ("COMPLETE RECORDS ON EVERY THREAD\n");

    return failures.load();
}
