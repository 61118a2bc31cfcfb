// The cost of repainting the whole 900 x 600 editor, children included, with
// JUCE's software renderer, one frame per timer tick while the published level
// and duck move, as they do while audio plays.
//
//   paint_benchmark [frames]

#include "PluginEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Drives the editor's timer tick, which is private to it.
struct EditorProbe
{
    // Calls the editor's private timerCallback, which the language permits only if the editor
    // grants this type access.
    static void tick (TovalenHalvaneAudioProcessorEditor& editor) { editor.timerCallback(); }
};

namespace
{
struct Figures
{
    double median, mean, p95, worst;
};

// Sorts its own copy of the times. With 400 frames the median averages elements 199 and 200, p95
// is element 380 and worst is the last; n is at least 10, so every index is in bounds.
Figures summarise (std::vector<double> milliseconds)
{
    std::sort (milliseconds.begin(), milliseconds.end());
    const auto n = milliseconds.size();
    double sum = 0.0;
    for (const auto m : milliseconds)
        sum += m;

    const auto median = n % 2 == 1 ? milliseconds[n / 2] : 0.5 * (milliseconds[n / 2 - 1] + milliseconds[n / 2]);
    return { median, sum / static_cast<double> (n), milliseconds[(n * 95) / 100], milliseconds.back() };
}

void print (const char* what, const Figures& f)
{
    std::printf ("%-36s median %.3f ms  mean %.3f ms  p95 %.3f ms  worst %.3f ms\n", what, f.median, f.mean, f.p95,
                 f.worst);
}
struct Run
{
    Figures full, windowOnly, tick;
};

// Frames with a level and a duck that rise and fall over about two seconds.
Run measure (TovalenHalvaneAudioProcessor& processor, TovalenHalvaneAudioProcessorEditor& editor, int frames,
             juce::Image::PixelFormat format)
{
    constexpr int warmUpFrames = 20;
    // Cleared once at creation and drawn over on every frame, in the pixel format under test, by
    // the software renderer.
    juce::Image image (format, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());

    std::vector<double> full, windowOnly, ticks;

    // The 20 warm-up frames do all the work but record nothing, which keeps first-use costs out of
    // the figures.
    for (int frame = -warmUpFrames; frame < frames; ++frame)
    {
        // At 0.05 radians a frame the level swings between 0.02 and 0.38, and the duck between 0
        // and 1 at 0.7 times that rate.
        const auto phase = static_cast<float> (frame) * 0.05f;
        processor.inputLevel.store (0.2f + 0.18f * std::sin (phase), std::memory_order_relaxed);
        processor.duckAmount.store (0.5f + 0.5f * std::sin (phase * 0.7f), std::memory_order_relaxed);

        const auto t0 = juce::Time::getHighResolutionTicks();
        EditorProbe::tick (editor);
        const auto t1 = juce::Time::getHighResolutionTicks();
        {
            juce::Graphics g (image);
            // The editor with all its children; the scope ends the Graphics before t2 is read.
            editor.paintEntireComponent (g, true);
        }
        const auto t2 = juce::Time::getHighResolutionTicks();
        {
            juce::Graphics g (image);
            editor.paint (g);
        }
        const auto t3 = juce::Time::getHighResolutionTicks();

        if (frame >= 0)
        {
            ticks.push_back (1000.0 * juce::Time::highResolutionTicksToSeconds (t1 - t0));
            full.push_back (1000.0 * juce::Time::highResolutionTicksToSeconds (t2 - t1));
            windowOnly.push_back (1000.0 * juce::Time::highResolutionTicksToSeconds (t3 - t2));
        }
    }

    return { summarise (full), summarise (windowOnly), summarise (ticks) };
}
} // namespace

int main (int argc, char** argv)
{
    // At least 10 frames; atoi returns 0 for a non-number, which also gives 10.
    const auto frames = argc > 1 ? std::max (10, std::atoi (argv[1])) : 400;

    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    TovalenHalvaneAudioProcessor processor;
    // Declared after the processor, so the editor is destroyed before it.
    std::unique_ptr<juce::AudioProcessorEditor> editorHolder (processor.createEditorIfNeeded());
    // Throws std::bad_cast if the editor is of any other type.
    auto& editor = dynamic_cast<TovalenHalvaneAudioProcessorEditor&> (*editorHolder);

    std::printf ("editor %d x %d, JUCE software renderer, %d frames each\n", editor.getWidth(), editor.getHeight(),
                 frames);

    // An opaque X11 window paints into an RGB image; ARGB is the general case.
    for (const auto format : { juce::Image::RGB, juce::Image::ARGB })
    {
        for (const auto autoMode : { true, false })
        {
            // One processor and editor serve all four runs; only AUTO and the image format change
            // between them.
            processor.parameters.getParameter ("AUTO")->setValueNotifyingHost (autoMode ? 1.0f : 0.0f);
            const auto run = measure (processor, editor, frames, format);

            std::printf ("%s image, AUTO MODE %s\n", format == juce::Image::RGB ? "RGB (as a window)" : "ARGB",
                         autoMode ? "on (with the glow)" : "off");
            print ("  full repaint (window + children)", run.full);
            print ("  window paint only", run.windowOnly);
            print ("  timer tick", run.tick);
            // Median milliseconds times 62.5 repaints, over 1000 ms, as a percentage: a 2 ms
            // median reads as 12.5 %.
            std::printf ("  full repaints at 62.5 a second: %.1f %% of one core\n", run.full.median * 62.5 / 10.0);
        }
    }

    return 0;
}
