#include "EditorFixture.h"

#include <atomic>
#include <thread>

using Probe = EditorProbe;
using Events = std::vector<std::string>;

namespace
{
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

void click (juce::Component& component)
{
    component.mouseDown (mouseEventFor (component, 1));
    component.mouseUp (mouseEventFor (component, 1));
}
} // namespace

using EditorAttachments = EditorFixture;

TEST_F (EditorAttachments, OpeningShowsTheStateAndWritesNothing)
{
    struct Case
    {
        float mode;
        float autoMode;
        int expectedIndex;
        const char* expectedText;
    };
    const Case cases[] = { { 0.0f, 1.0f, 0, "SHORT REVERB" },
                           { 1.0f, 0.0f, 1, "LONG REVERB" },
                           { 2.0f, 1.0f, 2, "TAIL MODE" } };

    for (const auto& c : cases)
    {
        setParameter ("MODE", c.mode);
        setParameter ("AUTO", c.autoMode);
        setParameter ("DECAY", 4.5f);

        HostView host (processor);
        auto& editor = openEditor();

        EXPECT_EQ (Probe::modeBox (editor).getSelectedItemIndex(), c.expectedIndex);
        EXPECT_EQ (Probe::modeBox (editor).getText(), c.expectedText);
        EXPECT_EQ (Probe::autoButton (editor).getToggleState(), c.autoMode > 0.5f);
        EXPECT_DOUBLE_EQ (Probe::decaySlider (editor).getValue(), 4.5);
        EXPECT_NEAR (Probe::decaySlider (editor).valueToProportionOfLength (4.5), 4.4 / 5.9, 1e-6);
        EXPECT_TRUE (host.events.empty()) << host.events.front();
        EXPECT_FLOAT_EQ (parameterValue ("MODE"), c.mode);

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
    const Case cases[] = { { Probe::wetSlider (editor), 0.0, 1.0, 0.3 },
                           { Probe::decaySlider (editor), 0.1, 6.0, 1.5 },
                           { Probe::widthSlider (editor), 0.0, 1.0, 1.0 } };

    for (const auto& c : cases)
    {
        EXPECT_NEAR (c.knob.getMinimum(), c.minimum, 1e-6);
        EXPECT_NEAR (c.knob.getMaximum(), c.maximum, 1e-6);
        EXPECT_NEAR (c.knob.getInterval(), 0.01, 1e-6);
        EXPECT_NEAR (c.knob.getValue(), c.value, 1e-6);
    }
}

TEST_F (EditorAttachments, ToggleClickSendsOneGesture)
{
    setParameter ("AUTO", 1.0f);
    auto& editor = openEditor();
    HostView host (processor);

    click (Probe::autoButton (editor));

    EXPECT_FALSE (Probe::autoButton (editor).getToggleState());
    EXPECT_EQ (host.events, (Events { "begin AUTO", "value AUTO 0.000", "end AUTO" }));
    EXPECT_FLOAT_EQ (parameterValue ("AUTO"), 0.0f);
}

TEST_F (EditorAttachments, HostModeChangeMovesTheBox)
{
    auto& editor = openEditor();
    HostView host (processor);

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

    EXPECT_NEAR (parameterValue ("DECAY"), 1.5f, 1e-6f);
    EXPECT_NEAR (knob.getValue(), 1.5, 1e-6);
    ASSERT_FALSE (host.events.empty());
    EXPECT_EQ (host.events.front(), "begin DECAY");
    EXPECT_EQ (host.events.back(), "end DECAY");
}

// Editors opened and closed while another thread automates every parameter,
// as a host does: nothing of a closed editor stays attached.
TEST_F (EditorAttachments, ClosingWhileTheHostAutomates)
{
    std::atomic<bool> running { true };
    std::thread automation ([this, &running]
    {
        auto& parameters = processor.getParameters();
        for (int step = 0; running.load(); ++step)
            for (auto* parameter : parameters)
                parameter->setValueNotifyingHost (static_cast<float> (step % 11) / 10.0f);
    });

    for (int i = 0; i < 40; ++i)
    {
        auto& editor = openEditor();
        EditorProbe::tick (editor);
        closeEditor();
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
    }

    running = false;
    automation.join();

    // A change after the last close reaches no widget.
    setParameter ("MODE", 0.0f);
    setParameter ("WET", 0.7f);
    EXPECT_FLOAT_EQ (parameterValue ("MODE"), 0.0f);
}
