/*
 * Checks that the editor's widgets and the processor's parameters stay tied in both directions.
 * Opening shows the state and writes nothing, a click or a pick sends one begin/value/end gesture,
 * and host changes move the widgets. Closing while another thread automates leaves no writes
 * behind. What a host would hear is recorded by HostView from the fixture and by
 * MessageThreadWrites here, each attached just before the step it watches so that earlier writes
 * are not counted. Mouse input goes straight to the widgets' handlers as synthetic events, with no
 * window or peer.
 */
#include "EditorFixture.h"
#include "MessageLoop.h"

#include <atomic>
#include <cmath>
#include <thread>

using Probe = EditorProbe;
using Events = std::vector<std::string>;

namespace
{
// Builds a left-button event at the component's centre, with the component as both source and
// target, the press position equal to the current one and no drag; clicks is the count a handler
// sees, so 2 makes a double-click.
juce::MouseEvent mouseEventFor (juce::Component& component, int clicks)
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             centre,
             juce::ModifierKeys::leftButtonModifier,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             centre,
             now,
             clicks,
             false };
}

// Feeds press and release straight to the component's handlers as a single click.
void click (juce::Component& component)
{
    component.mouseDown (mouseEventFor (component, 1));
    component.mouseUp (mouseEventFor (component, 1));
}
} // namespace

// Parameter changes and gestures that reach the host from the message thread:
// while the host automates from a thread of its own, these are the editor's.
struct MessageThreadWrites : juce::AudioProcessorListener
{
    explicit MessageThreadWrites (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~MessageThreadWrites() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { note(); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { note(); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { note(); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // Changes made on any thread other than the message thread are not counted, so the automation
    // threads in the test leave count untouched.
    void note()
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            ++count;
    }

    juce::AudioProcessor& processor;
    std::atomic<int> count { 0 };
};

// One value for each of the five parameters, in their own units.
struct Setting
{
    float wet, decay, width;
    bool autoMode;
    int mode;
};

class EditorAttachments : public EditorFixture
{
protected:
    // Every parameter's normalised value in the processor's order; comparing two snapshots shows
    // whether anything was written in between.
    std::vector<float> normalisedValues()
    {
        std::vector<float> values;
        for (auto* parameter : processor.getParameters())
            values.push_back (parameter->getValue());
        return values;
    }

    // As host automation does, from whichever thread calls it.
    void automate (const Setting& s)
    {
        setParameter ("WET", s.wet);
        setParameter ("DECAY", s.decay);
        setParameter ("WIDTH", s.width);
        setParameter ("AUTO", s.autoMode ? 1.0f : 0.0f);
        setParameter ("MODE", static_cast<float> (s.mode));
    }

    // Sliders hold doubles in the parameter's units, so they are compared within 1e-4; the box's
    // item index must equal the mode number.
    static bool widgetsShow (Editor& editor, const Setting& s)
    {
        return std::abs (Probe::wetSlider (editor).getValue() - s.wet) < 1e-4
            && std::abs (Probe::decaySlider (editor).getValue() - s.decay) < 1e-4
            && std::abs (Probe::widthSlider (editor).getValue() - s.width) < 1e-4
            && Probe::autoButton (editor).getToggleState() == s.autoMode
            && Probe::modeBox (editor).getSelectedItemIndex() == s.mode;
    }

    // Raw values in the parameters' own units, so a mode of 2 must read back exactly 2.0f.
    bool processorHolds (const Setting& s)
    {
        return std::abs (parameterValue ("WET") - s.wet) < 1e-4f
            && std::abs (parameterValue ("DECAY") - s.decay) < 1e-4f
            && std::abs (parameterValue ("WIDTH") - s.width) < 1e-4f
            && parameterValue ("AUTO") == (s.autoMode ? 1.0f : 0.0f)
            && parameterValue ("MODE") == static_cast<float> (s.mode);
    }
};

// Nothing is written back on opening, neither at once nor by anything that
// opening leaves pending on the message loop.
TEST_F (EditorAttachments, OpeningShowsTheStateAndWritesNothing)
{
    struct Case
    {
        float mode;
        float autoMode;
        int expectedIndex;
        const char* expectedText;
    };
    // The three cases cover all three box items and both toggle states on opening.
    const Case cases[] = { { 0.0f, 1.0f, 0, "SHORT REVERB" },
                           { 1.0f, 0.0f, 1, "LONG REVERB" },
                           { 2.0f, 1.0f, 2, "TAIL MODE" } };

    for (const auto& c : cases)
    {
        setParameter ("MODE", c.mode);
        setParameter ("AUTO", c.autoMode);
        setParameter ("DECAY", 4.5f);
        // Taken after the writes and before the editor exists, so any difference later comes from
        // opening.
        const auto before = normalisedValues();

        // Attached before opening, so writes made while the editor is built are recorded; the
        // setParameter calls above are not.
        HostView host (processor);
        auto& editor = openEditor();
        // Lets anything that opening queued on the message loop run before the checks.
        MessageLoop::runFor (50);

        EXPECT_EQ (Probe::modeBox (editor).getSelectedItemIndex(), c.expectedIndex);
        EXPECT_EQ (Probe::modeBox (editor).getText(), c.expectedText);
        EXPECT_EQ (Probe::autoButton (editor).getToggleState(), c.autoMode > 0.5f);
        EXPECT_DOUBLE_EQ (Probe::decaySlider (editor).getValue(), 4.5);
        // Decay 4.5 in the range 0.1 to 6.0 lies (4.5 - 0.1) / (6.0 - 0.1) = 4.4 / 5.9, about
        // 0.746, along the knob, so the knob's mapping must be linear.
        EXPECT_NEAR (Probe::decaySlider (editor).valueToProportionOfLength (4.5), 4.4 / 5.9, 1e-6);
        // front() is streamed only when the expectation fails, that is, only when the list is not
        // empty.
        EXPECT_TRUE (host.events.empty()) << host.events.front();
        EXPECT_EQ (normalisedValues(), before);

        closeEditor();
    }
}

TEST_F (EditorAttachments, KnobsTakeTheParameterRanges)
{
    auto& editor = openEditor();

    struct Case
    {
        ModernRotarySlider& knob;
        double minimum, maximum, value;
    };
    // The processor is untouched here, so each knob must show its parameter's default.
    const Case cases[] = { { Probe::wetSlider (editor), 0.0, 1.0, 0.3 },
                           { Probe::decaySlider (editor), 0.1, 6.0, 1.5 },
                           { Probe::widthSlider (editor), 0.0, 1.0, 1.0 } };

    for (const auto& c : cases)
    {
        EXPECT_NEAR (c.knob.getMinimum(), c.minimum, 1e-6);
        EXPECT_NEAR (c.knob.getMaximum(), c.maximum, 1e-6);
        // Every knob steps in hundredths.
        EXPECT_NEAR (c.knob.getInterval(), 0.01, 1e-6);
        EXPECT_NEAR (c.knob.getValue(), c.value, 1e-6);
    }
}

TEST_F (EditorAttachments, ToggleClickSendsOneGesture)
{
    setParameter ("AUTO", 1.0f);
    auto& editor = openEditor();
    // Attached after AUTO was set and the editor opened, so only the click's own traffic is
    // recorded.
    HostView host (processor);

    click (Probe::autoButton (editor));

    EXPECT_FALSE (Probe::autoButton (editor).getToggleState());
    // Exactly one begin, one value and one end, in that order; a second value or a missing end
    // fails here.
    EXPECT_EQ (host.events, (Events { "begin AUTO", "value AUTO 0.000", "end AUTO" }));
    EXPECT_FLOAT_EQ (parameterValue ("AUTO"), 0.0f);
}

TEST_F (EditorAttachments, HostModeChangeMovesTheBox)
{
    auto& editor = openEditor();
    HostView host (processor);

    // A mode of 2 is the top of its range, so the host hears the normalised 1.000. The box is
    // checked without running the loop, so it must move within the same call when the change comes
    // on the message thread.
    setParameter ("MODE", 2.0f);
    EXPECT_EQ (Probe::modeBox (editor).getSelectedItemIndex(), 2);

    setParameter ("MODE", 0.0f);
    EXPECT_EQ (Probe::modeBox (editor).getSelectedItemIndex(), 0);

    // Only the host's own two changes: the box wrote nothing back.
    EXPECT_EQ (host.events, (Events { "value MODE 1.000", "value MODE 0.000" }));
}

TEST_F (EditorAttachments, PickingAModeItemWritesTheChoice)
{
    auto& editor = openEditor();
    HostView host (processor);

    // Synchronous notification makes the attachment write before the checks below.
    Probe::modeBox (editor).setSelectedItemIndex (0, juce::sendNotificationSync);

    EXPECT_FLOAT_EQ (parameterValue ("MODE"), 0.0f);
    EXPECT_EQ (host.events, (Events { "begin MODE", "value MODE 0.000", "end MODE" }));
}

TEST_F (EditorAttachments, DoubleClickReturnsDecayToItsDefault)
{
    setParameter ("DECAY", 4.5f);
    auto& editor = openEditor();
    HostView host (processor);

    auto& knob = Probe::decaySlider (editor);
    knob.mouseDoubleClick (mouseEventFor (knob, 2));

    // 1.5 is the default that KnobsTakeTheParameterRanges expects for a fresh processor.
    EXPECT_NEAR (parameterValue ("DECAY"), 1.5f, 1e-6f);
    EXPECT_NEAR (knob.getValue(), 1.5, 1e-6);
    // Only the first and last events are checked, since the knob may send any number of value
    // changes between begin and end.
    ASSERT_FALSE (host.events.empty());
    EXPECT_EQ (host.events.front(), "begin DECAY");
    EXPECT_EQ (host.events.back(), "end DECAY");
}

// The host automates from a thread of its own while editors open and close.
// The widgets follow through the attachments' updates, which wait for the
// message loop; those still pending, or arriving while an editor closes, go
// with it. The editor writes nothing back meanwhile, and the parameters keep
// what the host wrote last.
TEST_F (EditorAttachments, ClosingWhileTheHostAutomates)
{
    // Each round shows one setting and closes on another, which the next
    // round opens with and then leaves for a third.
    const Setting settings[] = { { 0.7f, 4.5f, 0.25f, true, 2 },
                                 { 0.1f, 0.8f, 0.9f, false, 0 },
                                 { 0.45f, 2.2f, 0.6f, true, 1 } };

    // 21 rounds walk the three settings seven times over.
    for (int round = 0; round < 21; ++round)
    {
        // For round r, last is settings[(r + 2) % 3], which round r + 1 reads as its opening
        // setting; round 0 opens on the defaults, so that check starts at round 1.
        const auto& opening = settings[(round + 1) % 3];
        const auto& shown = settings[round % 3];
        const auto& last = settings[(round + 2) % 3];

        // Attached before opening, so writes made while the editor opens are counted too.
        MessageThreadWrites editorWrites (processor);
        auto& editor = openEditor();

        if (round > 0)
            EXPECT_TRUE (widgetsShow (editor, opening)) << round;

        // Written from another thread and joined, so the attachments' updates are only queued: the
        // widgets must not show the setting until the loop runs those updates.
        std::thread ([&] { automate (shown); }).join();
        EXPECT_FALSE (widgetsShow (editor, shown)) << round;
        ASSERT_TRUE (MessageLoop::runUntil ([&] { return widgetsShow (editor, shown); })) << round;

        std::atomic<bool> closed { false };
        std::atomic<int> steps { 0 };
        std::thread automation ([&]
        {
            // Each pass sets every parameter to (step % 11) / 10, cycling 0.0, 0.1 up to 1.0, and
            // is counted in steps once it is done; automate(last) runs after the loop, so it is
            // always the thread's final write.
            for (int step = 0; ! closed.load(); ++step, ++steps)
                for (auto* parameter : processor.getParameters())
                    parameter->setValueNotifyingHost (static_cast<float> (step % 11) / 10.0f);

            automate (last);
        });

        // Waits for one full pass, so the editor closes while the thread is still writing.
        while (steps.load() == 0)
            std::this_thread::yield();

        closeEditor();
        closed = true;
        automation.join();
        // Runs the updates the automation left queued; they belonged to the closed editor and must
        // come to nothing.
        MessageLoop::runFor (20);

        EXPECT_EQ (processor.getActiveEditor(), nullptr);
        EXPECT_EQ (editorWrites.count.load(), 0) << round;
        // last was the thread's final write and the thread was joined, so the processor must hold
        // it.
        EXPECT_TRUE (processorHolds (last)) << round;
    }
}
