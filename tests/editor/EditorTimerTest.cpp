#include "EditorFixture.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using Probe = EditorProbe;
using EditorTimer = EditorFixture;

TEST_F (EditorTimer, FirstTickFromTheInitialState)
{
    auto& editor = openEditor();
    tick (editor, 0.4f, 1.0f);

    EXPECT_FLOAT_EQ (Probe::displayLevel (editor), 0.15f);
    EXPECT_FLOAT_EQ (Probe::displayDuck (editor), 0.1f);
    EXPECT_FLOAT_EQ (Probe::levelHistory (editor)[0], 0.15f);
    EXPECT_EQ (Probe::historyWriteIndex (editor), 1);

    for (int i = 1; i < 200; ++i)
        EXPECT_EQ (Probe::levelHistory (editor)[i], 0.0f) << i;
}

// One-pole smoothing per tick: 2.5 L (1 - 0.85^k) and D (1 - 0.9^k); silence
// shrinks the level by 0.85 a tick.
TEST_F (EditorTimer, SmoothingConvergesPerTick)
{
    auto& editor = openEditor();
    const auto level = 0.2f;
    const auto duck = 0.6f;

    for (int k = 1; k <= 30; ++k)
    {
        tick (editor, level, duck);
        EXPECT_NEAR (Probe::displayLevel (editor), 2.5 * level * (1.0 - std::pow (0.85, k)), 1e-5) << k;
        EXPECT_NEAR (Probe::displayDuck (editor), duck * (1.0 - std::pow (0.9, k)), 1e-5) << k;
    }

    const auto before = Probe::displayLevel (editor);
    tick (editor, 0.0f, 0.0f);
    EXPECT_NEAR (Probe::displayLevel (editor), before * 0.85f, 1e-6);
}

TEST_F (EditorTimer, HistoryRingWrapsAfter200Ticks)
{
    auto& editor = openEditor();

    for (int i = 0; i < 200; ++i)
    {
        tick (editor, 0.01f * static_cast<float> (i % 7), 0.0f);
        const auto newest = (Probe::historyWriteIndex (editor) + 199) % 200;
        EXPECT_EQ (Probe::levelHistory (editor)[newest], Probe::displayLevel (editor)) << i;
    }

    EXPECT_EQ (Probe::historyWriteIndex (editor), 0);
    EXPECT_EQ (Probe::levelHistory (editor)[199], Probe::displayLevel (editor));

    tick (editor, 0.9f, 0.0f);
    EXPECT_EQ (Probe::historyWriteIndex (editor), 1);
    EXPECT_EQ (Probe::levelHistory (editor)[0], Probe::displayLevel (editor));
    EXPECT_EQ (Probe::levelHistory (editor).size(), 200);
}

TEST_F (EditorTimer, ValueLabelsShowTheKnobs)
{
    auto& editor = openEditor();
    tick (editor, 0.0f, 0.0f);

    EXPECT_EQ (Probe::wetValueLabel (editor).getText(), "0.30");
    EXPECT_EQ (Probe::decayValueLabel (editor).getText(), "1.50s");
    EXPECT_EQ (Probe::widthValueLabel (editor).getText(), "1.00");

    // In automatic mode they still show the parameters, not what the
    // processor derives for itself.
    setParameter ("AUTO", 1.0f);
    setParameter ("WET", 0.55f);
    setParameter ("DECAY", 6.0f);
    setParameter ("WIDTH", 0.0f);
    tick (editor, 0.3f, 0.5f);

    EXPECT_EQ (Probe::wetValueLabel (editor).getText(), "0.55");
    EXPECT_EQ (Probe::decayValueLabel (editor).getText(), "6.00s");
    EXPECT_EQ (Probe::widthValueLabel (editor).getText(), "0.00");
}

// Values are taken as they come; the drawing bounds what it shows.
TEST_F (EditorTimer, UnboundedAndFaultyInputsAreTakenAsTheyCome)
{
    auto& editor = openEditor();
    tick (editor, 10.0f, 0.0f);
    EXPECT_FLOAT_EQ (Probe::displayLevel (editor), 3.75f);

    tick (editor, std::numeric_limits<float>::quiet_NaN(), 0.0f);
    EXPECT_TRUE (std::isnan (Probe::displayLevel (editor)));
    EXPECT_EQ (Probe::historyWriteIndex (editor), 2);
}

// A non-finite level or duck (a fault upstream) shows on its own tick; the
// next finite tick starts that smoother again from rest, so from then on the
// display is exactly what a newly opened editor shows for the same ticks.
TEST_F (EditorTimer, NonFiniteValuesLastOneTick)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        bool onDuck;
        float fault;
    };
    const Case cases[] = { { false, nan }, { false, inf }, { false, -inf },
                           { true, nan },  { true, inf },  { true, -inf } };
    const std::pair<float, float> recovery[] = { { 0.4f, 1.0f }, { 0.2f, 0.6f }, { 0.0f, 0.0f }, { 0.3f, 0.1f } };

    std::vector<std::pair<float, float>> fresh;
    {
        auto& editor = openEditor();
        for (const auto& [level, duck] : recovery)
        {
            tick (editor, level, duck);
            fresh.emplace_back (Probe::displayLevel (editor), Probe::displayDuck (editor));
        }
        closeEditor();
    }

    for (const auto& c : cases)
    {
        const auto label = (c.onDuck ? "duck " : "level ") + std::to_string (c.fault);
        auto& editor = openEditor();

        // Only the faulty value moves before the fault, so the other one
        // stays at rest and both can be held to a fresh editor's afterwards.
        for (int i = 0; i < 5; ++i)
            tick (editor, c.onDuck ? 0.0f : 0.3f, c.onDuck ? 0.5f : 0.0f);

        tick (editor, c.onDuck ? 0.0f : c.fault, c.onDuck ? c.fault : 0.0f);
        const auto shown = c.onDuck ? Probe::displayDuck (editor) : Probe::displayLevel (editor);

        if (std::isnan (c.fault))
            EXPECT_TRUE (std::isnan (shown)) << label;
        else
            EXPECT_EQ (shown, c.fault) << label;

        for (size_t k = 0; k < fresh.size(); ++k)
        {
            tick (editor, recovery[k].first, recovery[k].second);
            EXPECT_EQ (Probe::displayLevel (editor), fresh[k].first) << label << ", tick " << k;
            EXPECT_EQ (Probe::displayDuck (editor), fresh[k].second) << label << ", tick " << k;
        }

        closeEditor();
    }
}

TEST_F (EditorTimer, ANewEditorStartsFromZero)
{
    {
        auto& editor = openEditor();
        tick (editor, 0.4f, 1.0f);
        closeEditor();
    }

    auto& editor = openEditor();
    EXPECT_EQ (Probe::displayLevel (editor), 0.0f);
    EXPECT_EQ (Probe::displayDuck (editor), 0.0f);
    EXPECT_EQ (Probe::historyWriteIndex (editor), 0);
}
