/*
 * Opens an editor through the shared fixture and checks its window: the fixed 900 by 600 size, the
 * order and visibility of its 11 children, the 16 ms timer, and the fonts, colours and texts of
 * the captions, value labels, toggle and mode box. It also checks every child's bounds at the
 * default size, and how the knob row and its labels move under setSize. The last test checks that
 * the processor's createEditor gives this editor type, bound to that processor.
 */
#include "EditorFixture.h"

using Probe = EditorProbe;

namespace
{
// One row of the layout table: a name printed on failure, the component itself by reference, and
// the bounds it should have.
struct Expected
{
    const char* name;
    juce::Component& component;
    juce::Rectangle<int> bounds;
};
} // namespace

using EditorWindow = EditorFixture;

TEST_F (EditorWindow, FixedSizeChildrenAndTimer)
{
    auto& editor = openEditor();

    EXPECT_EQ (editor.getWidth(), 900);
    EXPECT_EQ (editor.getHeight(), 600);
    EXPECT_FALSE (editor.isResizable());

    // Children in the order they were added: knobs, captions, value labels,
    // toggle, mode box.
    const juce::Component* expectedOrder[] = {
        &Probe::wetSlider (editor),      &Probe::decaySlider (editor),     &Probe::widthSlider (editor),
        &Probe::wetLabel (editor),       &Probe::decayLabel (editor),      &Probe::widthLabel (editor),
        &Probe::wetValueLabel (editor),  &Probe::decayValueLabel (editor), &Probe::widthValueLabel (editor),
        &Probe::autoButton (editor),     &Probe::modeBox (editor),
    };
    // ASSERT rather than EXPECT, so the loop below never asks for a child index that does not
    // exist.
    ASSERT_EQ (editor.getNumChildComponents(), 11);
    for (int i = 0; i < 11; ++i)
    {
        // Compares pointers, so reordering the editor's addAndMakeVisible calls fails here even
        // when every bound is unchanged.
        EXPECT_EQ (editor.getChildComponent (i), expectedOrder[i]) << "child " << i;
        EXPECT_TRUE (expectedOrder[i]->isVisible()) << "child " << i;
    }

    EXPECT_TRUE (Probe::timerRunning (editor));
    // 16 ms gives 62.5 ticks a second.
    EXPECT_EQ (Probe::timerInterval (editor), 16);
    // The history is full size before any tick, with writing starting at slot 0.
    EXPECT_EQ (Probe::levelHistory (editor).size(), 200);
    EXPECT_EQ (Probe::historyWriteIndex (editor), 0);
}

TEST_F (EditorWindow, LabelsAndModeBoxSettings)
{
    auto& editor = openEditor();

    const std::pair<juce::Label*, const char*> captions[] = { { &Probe::wetLabel (editor), "WET" },
                                                              { &Probe::decayLabel (editor), "DECAY" },
                                                              { &Probe::widthLabel (editor), "WIDTH" } };
    for (const auto& [label, text] : captions)
    {
        EXPECT_EQ (label->getText(), text);
        // Captions are 14 px bold in textDim; the value labels below use 11 px plain in
        // textVeryDim.
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), 14.0f);
        EXPECT_TRUE (label->getFont().isBold());
        EXPECT_EQ (label->findColour (juce::Label::textColourId), Colors::textDim);
        EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
    }

    // Value labels stay empty until the first tick.
    for (auto* label : { &Probe::wetValueLabel (editor), &Probe::decayValueLabel (editor),
                         &Probe::widthValueLabel (editor) })
    {
        // The first tick fills these in, for example "0.30", "1.50s" and "1.00" for the default
        // parameters.
        EXPECT_TRUE (label->getText().isEmpty());
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), 11.0f);
        EXPECT_FALSE (label->getFont().isBold());
        EXPECT_EQ (label->findColour (juce::Label::textColourId), Colors::textVeryDim);
        EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
    }

    auto& box = Probe::modeBox (editor);
    // ASSERT, so the item lookups below stay in range.
    ASSERT_EQ (box.getNumItems(), 3);
    EXPECT_EQ (box.getItemText (0), "SHORT REVERB");
    EXPECT_EQ (box.getItemText (1), "LONG REVERB");
    EXPECT_EQ (box.getItemText (2), "TAIL MODE");
    // IDs start at 1 because JUCE reserves ID 0 to mean nothing is selected.
    EXPECT_EQ (box.getItemId (0), 1);
    EXPECT_EQ (box.getItemId (2), 3);
    EXPECT_EQ (box.findColour (juce::ComboBox::backgroundColourId), Colors::panelLight);
    EXPECT_EQ (box.findColour (juce::ComboBox::outlineColourId), Colors::textVeryDim);
    EXPECT_EQ (box.findColour (juce::ComboBox::textColourId), Colors::text);
    EXPECT_EQ (box.findColour (juce::ComboBox::arrowColourId), Colors::accent);
    EXPECT_EQ (Probe::autoButton (editor).getButtonText(), "AUTO MODE");
}

TEST_F (EditorWindow, LayoutAt900By600)
{
    auto& e = openEditor();

    // Knobs are 180 wide with 70 px between them (110, 360 and 610 differ by 250). Captions sit 25
    // px above the knob row (380 - 25 = 355) and value labels 5 px below it (380 + 180 + 5 = 565).
    // The toggle and mode box share the top strip.
    const Expected table[] = {
        { "wetSlider", Probe::wetSlider (e), { 110, 380, 180, 180 } },
        { "decaySlider", Probe::decaySlider (e), { 360, 380, 180, 180 } },
        { "widthSlider", Probe::widthSlider (e), { 610, 380, 180, 180 } },
        { "wetLabel", Probe::wetLabel (e), { 110, 355, 180, 20 } },
        { "decayLabel", Probe::decayLabel (e), { 360, 355, 180, 20 } },
        { "widthLabel", Probe::widthLabel (e), { 610, 355, 180, 20 } },
        { "wetValueLabel", Probe::wetValueLabel (e), { 110, 565, 180, 20 } },
        { "decayValueLabel", Probe::decayValueLabel (e), { 360, 565, 180, 20 } },
        { "widthValueLabel", Probe::widthValueLabel (e), { 610, 565, 180, 20 } },
        { "autoButton", Probe::autoButton (e), { 550, 35, 140, 32 } },
        { "modeBox", Probe::modeBox (e), { 700, 35, 160, 32 } },
    };

    for (const auto& row : table)
        EXPECT_EQ (row.component.getBounds(), row.bounds) << row.name << ": " << row.component.getBounds().toString();

    // No two children overlap at this size.
    for (int i = 0; i < e.getNumChildComponents(); ++i)
        for (int j = i + 1; j < e.getNumChildComponents(); ++j)
            EXPECT_FALSE (e.getChildComponent (i)->getBounds().intersects (e.getChildComponent (j)->getBounds()))
                << i << " and " << j;
}

// The spacing is (row width - 540) / 4 truncated toward zero and may go
// negative; the toggle and the box never move.
TEST_F (EditorWindow, SpacingRuleAtOtherWidthsAndHeights)
{
    auto& e = openEditor();

    // Each case gives the left edge of each knob and the top of the row. Captions and value labels
    // share those x values, at rowY - 25 and rowY + 185.
    struct Case
    {
        int width, height;
        int wetX, decayX, widthX, rowY;
    };
    // The row width is the window width less 80, floored at 0, and the first knob sits at 40 plus
    // the spacing. At 614 the row is 534 and the spacing -1, so the knobs sit at 39, 39 + 180 - 1
    // = 218 and 397.
    const Case cases[] = {
        { 902, 600, 110, 360, 610, 380 }, // (822 - 540) / 4 = 70.5 -> 70
        { 614, 600, 39, 218, 397, 380 },  // (534 - 540) / 4 = -1.5 -> -1
        { 600, 600, 35, 210, 385, 380 },  // -5: the knobs overlap
        { 900, 280, 110, 360, 610, 60 },  // the row takes the whole height
        { 900, 100, 110, 360, 610, 60 },
        { 50, 50, -95, -50, -5, 60 },     // row width 0
    };

    for (const auto& c : cases)
    {
        // One editor serves every case, so each layout has to follow from the new size alone,
        // whatever size came before.
        e.setSize (c.width, c.height);
        const auto label = std::to_string (c.width) + " x " + std::to_string (c.height);

        EXPECT_EQ (Probe::wetSlider (e).getBounds(), juce::Rectangle<int> (c.wetX, c.rowY, 180, 180)) << label;
        EXPECT_EQ (Probe::decaySlider (e).getBounds(), juce::Rectangle<int> (c.decayX, c.rowY, 180, 180)) << label;
        EXPECT_EQ (Probe::widthSlider (e).getBounds(), juce::Rectangle<int> (c.widthX, c.rowY, 180, 180)) << label;
        EXPECT_EQ (Probe::decayLabel (e).getBounds(), juce::Rectangle<int> (c.decayX, c.rowY - 25, 180, 20)) << label;
        EXPECT_EQ (Probe::widthValueLabel (e).getBounds(), juce::Rectangle<int> (c.widthX, c.rowY + 185, 180, 20))
            << label;
        // Both controls keep absolute positions, whatever the width or height.
        EXPECT_EQ (Probe::autoButton (e).getBounds(), juce::Rectangle<int> (550, 35, 140, 32)) << label;
        EXPECT_EQ (Probe::modeBox (e).getBounds(), juce::Rectangle<int> (700, 35, 160, 32)) << label;
    }
}

TEST_F (EditorWindow, CreateEditorGivesTheEditor)
{
    EXPECT_TRUE (processor.hasEditor());
    // createEditor hands back a new editor that the caller owns; the unique_ptr deletes it at the
    // end of the test.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    // A null here means createEditor gave some other AudioProcessorEditor subclass.
    EXPECT_NE (dynamic_cast<TovalenHalvaneAudioProcessorEditor*> (editor.get()), nullptr);
    EXPECT_EQ (&editor->processor, &processor);
}
