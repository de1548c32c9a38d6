// The routing strip's buttons through the mouse: switching a slot's module with and without Shift, its page, its
// solos and the undo step, and the slots' lamps.
#include "tests/strip/editor/EditorRig.h"

#include <gtest/gtest.h>

using namespace strip;

namespace
{
// Clicks the on/off buttons of the routing slots in the complete editor and checks parameters,
// page, solos, lamps and undo count afterwards. A test finds the slot of a module with SlotOf,
// clicks it with ClickOnOff and compares the undo count with one taken just before. The numbers in
// kModuleSolos are parameter indices, read through Value.
constexpr int kModuleSolos[] = {42, 78, 114, 135, 155, 174, 192, 217, 241, 249, 256};

struct RoutingRig : EditorRig
{
    // Which module sits in a slot is itself a parameter, so the slot is searched for rather than
    // assumed. The result is -1 when no slot holds the module; ClickOnOff casts its slot to an
    // unsigned index and needs 0 or more.
    int SlotOf(int module) const
    {
        for (int s = 0; s < kRoutingSlots; ++s)
            if (plugin->CachedInt(kRoutingPos0 + s) == module) return s;
        return -1;
    }
    void ClickOnOff(int slot, bool shift)
    {
        const IRECT r = Control(editor->GetGroup(StripEditor::kRoutingOnOff)[static_cast<size_t>(slot)])->GetRECT();
        const IMouseMod mod(true, false, shift);
        g->OnMouseDown(r.MW(), r.MH(), mod);
        g->OnMouseUp(r.MW(), r.MH(), mod);
        // The idle call comes before the checks, which read lamps, cached values and the undo
        // count after it.
        plugin->OnIdle();
    }
    int UndoSteps() const { return plugin->UndoHistory().Count(); }
    double Lamp(StripEditor::Group group, int slot) const
    {
        return Control(editor->GetGroup(group)[static_cast<size_t>(slot)])->GetValue();
    }
};
} // namespace

TEST(RoutingSlots, APlainClickSwitchesTheModuleShowsItsPageAndDropsTheSolos)
{
    RoutingRig rig;
    const int gateOn = DynParam(kGate, 0, kDynOnOff), gateSolo = DynParam(kGate, 0, kDynSolo);
    rig.Set(gateOn, 1);
    rig.Set(gateSolo, 1);
    rig.Set(EqParam(1, kEqSolo), 1);
    const int slot = rig.SlotOf(1);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(rig.Lamp(StripEditor::kRoutingOnOff, slot), 1.0);
    // Taken after the Set calls, because setting a parameter can add undo steps of its own.
    const int steps = rig.UndoSteps();
    rig.ClickOnOff(slot, false);
    EXPECT_EQ(rig.Value(gateOn), 0.0);
    EXPECT_EQ(rig.plugin->CachedInt(gateOn), 0) << "the processing follows";
    EXPECT_EQ(rig.Value(kModuleDisplayMode), 0.0);
    // The equaliser solo set above belongs to another module, so this covers more than the clicked
    // gate.
    for (int solo : kModuleSolos) EXPECT_EQ(rig.Value(solo), 0.0) << solo;
    // One click changes the switch and the solos together, yet counts as a single step.
    EXPECT_EQ(rig.UndoSteps(), steps + 1);
    EXPECT_EQ(rig.Lamp(StripEditor::kRoutingOnOff, slot), 0.0);
    EXPECT_TRUE(rig.Visible(rig.editor->GetGroup(StripEditor::kGate0Page).front()));
    // Undo takes the switch back.
    rig.plugin->OnParamChange(PellanV2::kActionUndo, kUI);
    rig.plugin->OnIdle();
    EXPECT_EQ(rig.Value(gateOn), 1.0);
}

TEST(RoutingSlots, ShiftOnlyShowsThePageAndClearsTheModulesOwnSolo)
{
    RoutingRig rig;
    const int compOn = DynParam(kComp, 1, kDynOnOff), compSolo = DynParam(kComp, 1, kDynSolo);
    rig.Set(compSolo, 1);
    // Starts switched off, so a click that still toggled the module would show up as 1.
    rig.Set(compOn, 0);
    rig.Set(EqParam(0, kEqSolo), 1);
    const int steps = rig.UndoSteps();
    rig.ClickOnOff(rig.SlotOf(9), true);
    EXPECT_EQ(rig.Value(compOn), 0.0);
    EXPECT_EQ(rig.Value(kModuleDisplayMode), 5.0);
    EXPECT_EQ(rig.Value(compSolo), 0.0);
    EXPECT_EQ(rig.Value(EqParam(0, kEqSolo)), 1.0) << "the other solos stay";
    // Showing the page and clearing the solo leave no undo step, unlike the plain click in the
    // test before.
    EXPECT_EQ(rig.UndoSteps(), steps);
}

TEST(RoutingSlots, NoiseAndTheInputMeter)
{
    RoutingRig rig;
    const int page = static_cast<int>(rig.Value(kModuleDisplayMode));
    const int noise = rig.SlotOf(3), meter = rig.SlotOf(0);
    const int steps = rig.UndoSteps();
    rig.ClickOnOff(noise, false);
    EXPECT_EQ(rig.Value(kAnalog_offon), 1.0);
    EXPECT_EQ(rig.UndoSteps(), steps + 1);
    rig.ClickOnOff(noise, true);
    EXPECT_EQ(rig.Value(kAnalog_offon), 1.0) << "Shift does nothing on noise";
    // The page was read before both clicks, so this shows that neither the plain click nor the one
    // with Shift moved it.
    EXPECT_EQ(rig.Value(kModuleDisplayMode), page);
    rig.ClickOnOff(meter, false);
    EXPECT_EQ(rig.Lamp(StripEditor::kRoutingOnOff, meter), 1.0) << "the meter is always on";
    for (int slot : {noise, meter})
    {
        const IControl* solo = rig.Control(rig.editor->GetGroup(StripEditor::kRoutingSolo)[static_cast<size_t>(slot)]);
        EXPECT_TRUE(solo->IsDisabled());
        EXPECT_EQ(solo->GetValue(), 0.0);
    }
}
