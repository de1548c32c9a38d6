// The undo history: merging within a press, dropping the oldest step and the redo tail, undo and redo.
#include "tests/library/TestPlugin.h"

#include <gtest/gtest.h>

namespace
{
// The editor's side of an edit: a value sent from a control, and the release of the mouse button.
void Edit(TestPlugin& plugin, int paramIdx, double value)
{
    plugin.SendParameterValueFromUI(paramIdx, plugin.GetParam(paramIdx)->ToNormalized(value));
}

void Release(TestPlugin& plugin)
{
    plugin.OnUIMouseUp();
}

double Value(const TestPlugin& plugin, int paramIdx)
{
    return plugin.GetParam(paramIdx)->Value();
}
} // namespace

TEST(Undo, ADragOfADoubleIsOneStepAndAReleaseStartsTheNext)
{
    TestPlugin plugin;
    for (double gain : {1.0, 2.0, 3.0, 4.0}) Edit(plugin, kGain, gain); // one press, many values
    Release(plugin);
    ASSERT_EQ(plugin.mUndo.Count(), 1);
    EXPECT_DOUBLE_EQ(plugin.mUndo.StepAt(0).main.before, 0.0);
    EXPECT_DOUBLE_EQ(plugin.mUndo.StepAt(0).main.after, 4.0);
    for (double gain : {5.0, 6.0}) Edit(plugin, kGain, gain); // a second drag
    EXPECT_EQ(plugin.mUndo.Count(), 2);

    EXPECT_TRUE(plugin.mUndo.Undo());
    EXPECT_DOUBLE_EQ(Value(plugin, kGain), 4.0);
    EXPECT_TRUE(plugin.mUndo.Undo());
    EXPECT_DOUBLE_EQ(Value(plugin, kGain), 0.0);
    EXPECT_FALSE(plugin.mUndo.Undo()); // at position 0
    EXPECT_TRUE(plugin.mUndo.Redo());
    EXPECT_DOUBLE_EQ(Value(plugin, kGain), 4.0);
    EXPECT_TRUE(plugin.mUndo.Redo());
    EXPECT_DOUBLE_EQ(Value(plugin, kGain), 6.0);
    EXPECT_FALSE(plugin.mUndo.Redo());  // at the end
    EXPECT_EQ(plugin.mUndo.Count(), 2); // applying steps recorded none
}

TEST(Undo, SteppedParametersAndChangesOfParameterNeverMerge)
{
    TestPlugin plugin;
    Edit(plugin, kMode, 1);
    Edit(plugin, kMode, 2); // same press
    Edit(plugin, kSteps, 6);
    Edit(plugin, kSteps, 7);
    EXPECT_EQ(plugin.mUndo.Count(), 4);
    Edit(plugin, kGain, 1.0);
    Edit(plugin, kFreq, 500.0);
    Edit(plugin, kGain, 2.0);
    ASSERT_EQ(plugin.mUndo.Count(), 7);
    EXPECT_DOUBLE_EQ(plugin.mUndo.StepAt(6).main.before, 1.0);
    EXPECT_EQ(plugin.mUndo.StepAt(6).second.paramIdx, -1);
}

TEST(Undo, ANewEditAfterUndoDropsTheRedoTail)
{
    TestPlugin plugin;
    for (int steps : {1, 2, 3}) Edit(plugin, kSteps, steps);
    plugin.mUndo.Undo();
    plugin.mUndo.Undo();
    EXPECT_EQ(Value(plugin, kSteps), 1.0);
    Edit(plugin, kSteps, 9);
    EXPECT_EQ(plugin.mUndo.Count(), 2);
    EXPECT_FALSE(plugin.mUndo.Redo());
    plugin.mUndo.Undo();
    EXPECT_EQ(Value(plugin, kSteps), 1.0);
}

TEST(Undo, AtTheCapacityTheOldestStepGoes)
{
    TestPlugin plugin;
    const int capacity = CMUndoRedo::kLargestCapacity;
    for (int i = 0; i < capacity + 1; ++i) Edit(plugin, kSteps, i % 2 ? 10 : 0);
    EXPECT_EQ(plugin.mUndo.Count(), capacity);
    EXPECT_EQ(plugin.mUndo.Position(), capacity);
    // A drag at the capacity costs one old step, however many moves it has.
    Release(plugin);
    for (double gain : {1.0, 2.0, 3.0, 4.0}) Edit(plugin, kGain, gain);
    EXPECT_EQ(plugin.mUndo.Count(), capacity);
    EXPECT_DOUBLE_EQ(plugin.mUndo.StepAt(0).main.after, 0.0); // edit 2 of the first 256, which set 0
    EXPECT_DOUBLE_EQ(plugin.mUndo.StepAt(capacity - 1).main.after, 4.0);
    EXPECT_DOUBLE_EQ(plugin.mUndo.StepAt(capacity - 1).main.before, 0.0);

    // At 200 of 255, an edit that does not merge drops the oldest step and the 55 undone ones.
    for (int i = 0; i < capacity - 200; ++i) plugin.mUndo.Undo();
    ASSERT_EQ(plugin.mUndo.Position(), 200);
    Edit(plugin, kMode, 2);
    EXPECT_EQ(plugin.mUndo.Count(), 200);
    EXPECT_EQ(plugin.mUndo.Position(), 200);
    EXPECT_EQ(plugin.mUndo.StepAt(199).main.paramIdx, kMode);
}

TEST(Undo, ResetEmptiesTheHistoryAndSettlesPreviousValues)
{
    TestPlugin plugin;
    plugin.GetParam(kGain)->Set(3.0); // not an editor edit
    const std::vector<double> before = plugin.Values();
    plugin.mUndo.Reset();
    EXPECT_EQ(plugin.Values(), before);
    EXPECT_DOUBLE_EQ(plugin.GetParam(kGain)->PreviousValue(), 0.0); // an empty history leaves parameters alone

    Edit(plugin, kGain, 5.0);
    plugin.mUndo.Reset();
    EXPECT_EQ(plugin.mUndo.Count(), 0);
    EXPECT_FALSE(plugin.mUndo.CanUndo());
    EXPECT_DOUBLE_EQ(Value(plugin, kGain), 5.0);
    EXPECT_DOUBLE_EQ(plugin.GetParam(kGain)->PreviousValue(), 5.0);
    // A click that sends the value the parameter has makes a step that changes nothing.
    Edit(plugin, kGain, 5.0);
    plugin.mUndo.Undo();
    EXPECT_DOUBLE_EQ(Value(plugin, kGain), 5.0);
}

TEST(Undo, ApplyingAValueTellsHostEditorAndHandlerOnlyWhenItChanges)
{
    TestPlugin plugin;
    plugin.mUndo.ApplyValue(kSteps, 5.0); // the value it holds
    plugin.mUndo.ApplyValue(-1, 3.0);
    EXPECT_EQ(plugin.mHost.performs, 0);
    EXPECT_TRUE(plugin.changes.empty());

    plugin.mUndo.ApplyValue(kSteps, 8.0);
    EXPECT_EQ(plugin.GetParam(kSteps)->Int(), 8);
    EXPECT_EQ(plugin.mHost.performs, 1);
    ASSERT_EQ(plugin.changes.size(), 1u);
    EXPECT_EQ(plugin.changes[0].source, kUI);
}

TEST(Undo, WhatAnEditSetsWithItJoinsItsStep)
{
    TestPlugin plugin;
    // A gain edit moves the frequency as an editor change of its own and switches bypass on, as a linked twin and
    // an automatic switch do; the frequency's own handling sets the mode along.
    plugin.follow = [&](int edited)
    {
        if (edited == kGain)
        {
            plugin.SendParameterValueFromUI(
                kFreq, plugin.GetParam(kFreq)->ToNormalized(1000.0 + 100.0 * Value(plugin, kGain)));
            if (Value(plugin, kBypass) == 0.0)
            {
                plugin.GetParam(kBypass)->Set(1.0);
                plugin.mUndo.PushStep(kBypass, -1);
            }
        }
        if (edited == kFreq) plugin.SendParameterValueFromUI(kMode, plugin.GetParam(kMode)->ToNormalized(2));
    };
    for (double gain : {1.0, 2.0, 3.0, 4.0}) Edit(plugin, kGain, gain); // one press, many moves
    Release(plugin);
    ASSERT_EQ(plugin.mUndo.Count(), 1);
    const CMUndoRedo::Step& step = plugin.mUndo.StepAt(0);
    ASSERT_EQ(step.joinedCount, 3);
    EXPECT_DOUBLE_EQ(step.joined[0].before, 1000.0); // the value before the drag, not before its last move
    EXPECT_DOUBLE_EQ(step.joined[0].after, 1400.0);
    for (double gain : {-2.0, -3.0}) Edit(plugin, kGain, gain); // a second drag: a second step
    Release(plugin);
    EXPECT_EQ(plugin.mUndo.Count(), 2);

    plugin.mUndo.Undo();
    plugin.mUndo.Undo();
    const std::vector<double> untouched = TestPlugin().Values();
    for (int i = 0; i < kNumTestParams; ++i)
        EXPECT_NEAR(Value(plugin, i), untouched[static_cast<size_t>(i)], 1e-9) << i;
    plugin.mUndo.Redo();
    EXPECT_DOUBLE_EQ(Value(plugin, kGain), 4.0);
    EXPECT_DOUBLE_EQ(Value(plugin, kFreq), 1400.0);
    EXPECT_EQ(Value(plugin, kMode), 2.0);
    EXPECT_EQ(Value(plugin, kBypass), 1.0);
    EXPECT_EQ(plugin.mUndo.Count(), 2); // applying steps recorded none

    // A write outside an edit's handling is a step of its own.
    plugin.follow = nullptr;
    plugin.mUndo.PushStep(kSteps, -1);
    EXPECT_EQ(plugin.mUndo.Count(), 2);
    EXPECT_EQ(plugin.mUndo.StepAt(1).main.paramIdx, kSteps);
}
