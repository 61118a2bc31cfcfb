// What restoring a saved state, and each save after it, costs for shapes of
// text that a damaged or crafted project can hold, at two sizes of state,
// with the ratio between the sizes: about the ratio of the sizes where the
// cost grows linearly, far more where it does not. Each restore goes into a
// fresh processor, as when a host opens a project, with WET away from its
// default; a save is the median of three. A state that changed nothing was
// refused.
//
//   state_benchmark [small-KB large-KB [shape-name-part]]

#include "PluginProcessor.h"
#include "StateText.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double millisecondsOf (const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

// Distinct names that come in descending order, each new one sorting before
// all the others.
std::string descendingNames (const std::string& before, const std::string& after, size_t count)
{
    std::string result;

    for (size_t i = count; i > 0; --i)
        result += before + std::to_string (10000000 + i) + after;

    return result;
}

std::string wrapped (const std::string& children)
{
    return "<PARAMETERS>" + children + "</PARAMETERS>";
}

// As deep as a state may nest, with room for one more element inside.
const std::string deep = repeated ("<a>", 254);

struct Shape
{
    const char* name;
    size_t pieceSize;                             // bytes the shape adds for each repetition
    std::function<std::string (size_t)> textFor; // the root element, for so many repetitions
};

const std::vector<Shape> shapes {
    { "& with no ; after it", 1, [] (size_t n) { return wrapped (repeated ("&", n)); } },
    { "& in an entity name", 1, [] (size_t n) { return wrapped ("&<a>" + repeated ("&", n) + ";"); } },
    { "one attribute repeated", 5, [] (size_t n) { return "<PARAMETERS" + repeated (" a=\"\"", n) + "/>"; } },
    { "distinct attributes", 13, [] (size_t n) { return "<PARAMETERS" + descendingNames (" a", "=\"\"", n) + "/>"; } },
    { "distinct tags", 12, [] (size_t n) { return wrapped (descendingNames ("<t", "/>", n)); } },
    { "empty children", 4, [] (size_t n) { return wrapped (repeated ("<P/>", n)); } },
    { "text between children", 5, [] (size_t n) { return wrapped (repeated ("x<a/>", n)); } },
    { "references in one value", 5, [] (size_t n) { return "<PARAMETERS a=\"" + repeated ("&amp;", n) + "\"/>"; } },
    { "closing tags", 4, [] (size_t n) { return wrapped (repeated ("</a>", n)); } },
    { "unclosed end tag 256 deep", 1, [] (size_t n) { return "<PARAMETERS>" + deep + "</" + repeated ("x", n); } },
    { "unclosed comments 256 deep", 4, [] (size_t n) { return "<PARAMETERS>" + deep + repeated ("<!--", n); } },
    { "wide level 256 deep", 4, [] (size_t n) { return wrapped (deep + repeated ("<P/>", n) + repeated ("</a>", 254)); } },
    { "long value text", 1,
      [] (size_t n) { return wrapped (R"(<PARAM id="WET" value="0.)" + repeated ("3", n) + R"("/>)"); } },
    { "unknown entries", 36,
      [] (size_t n) {
          std::string entries;
          for (size_t i = 0; i < n; ++i)
              entries += "<ENTRY id=\"x" + std::to_string (1000000 + i) + "\" value=\"0.5\"/>";
          return wrapped (R"(<PARAM id="WET" value="0.5"/>)" + entries);
      } },
};

struct Figures
{
    double restore, save;
    bool refused;
};

Figures measure (const juce::MemoryBlock& blob)
{
    TovalenHalvaneAudioProcessor processor;
    processor.parameters.getParameter ("WET")->setValueNotifyingHost (0.77f);
    juce::MemoryBlock before, saved;
    processor.getStateInformation (before);

    Figures figures {};
    figures.restore = millisecondsOf ([&] { processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize())); });

    std::vector<double> saves;
    for (int i = 0; i < 3; ++i)
        saves.push_back (millisecondsOf ([&] { processor.getStateInformation (saved); }));

    std::sort (saves.begin(), saves.end());
    figures.save = saves[1];
    figures.refused = saved == before;
    return figures;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;

    const size_t small = argc > 2 ? std::stoul (argv[1]) * 1024 : 100 * 1024;
    const size_t large = argc > 2 ? std::stoul (argv[2]) * 1024 : 1024 * 1024;
    const std::string only = argc > 3 ? argv[3] : "";

    std::printf ("restore into a fresh processor, then save; ms\n");
    std::printf ("%-28s %9s %10s %9s %10s %9s %9s %9s\n", "shape", "small KB", "restore", "save", "large KB", "restore",
                 "save", "ratios");

    for (const auto& shape : shapes)
    {
        if (std::string (shape.name).find (only) == std::string::npos)
            continue;

        Figures figures[2];
        size_t kilobytes[2];

        for (int i = 0; i < 2; ++i)
        {
            const auto blob = blobOf (withHeader (shape.textFor ((i == 0 ? small : large) / shape.pieceSize)));
            kilobytes[i] = blob.getSize() / 1024;
            figures[i] = measure (blob);
        }

        auto mark = [] (const Figures& f) { return f.refused ? "*" : " "; };
        std::printf ("%-28s %9zu %9.1f%s %9.1f %10zu %9.1f%s %9.1f %4.0f %4.0f\n", shape.name, kilobytes[0],
                     figures[0].restore, mark (figures[0]), figures[0].save, kilobytes[1], figures[1].restore,
                     mark (figures[1]), figures[1].save, figures[1].restore / figures[0].restore,
                     figures[1].save / figures[0].save);
        std::fflush (stdout);
    }

    std::printf ("* refused: the state changed nothing\n");
    return 0;
}
