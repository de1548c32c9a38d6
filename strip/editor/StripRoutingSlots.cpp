// The routing strip's actions: show the page of the module in a slot, switch it, and light the slots' lamps.
#include "strip/core/PellanV2.h"
#include "strip/editor/StripEditor.h"

using namespace strip;

namespace
{
// What a slot's module has: the page that shows it (parameter and value), its switch and its solo.
struct SlotModule
{
    int pageParam, page, onOff, solo;
};
constexpr int kNone = -1;
// By module identifier: 0 the input meter, 1 and 2 the gates, 3 noise, 4 and 5 the equalisers, 6 and 7 the
// de-essers, 8 and 9 the compressors, 10 saturation, 11 and 12 the limiters.
const SlotModule kSlotModules[] = {
    {kNone, kNone, kNone, kNone},
    {kModuleDisplayMode, 0, DynParam(kGate, 0, kDynOnOff), DynParam(kGate, 0, kDynSolo)},
    {kModuleDisplayMode, 1, DynParam(kGate, 1, kDynOnOff), DynParam(kGate, 1, kDynSolo)},
    {kNone, kNone, kAnalog_offon, kNone},
    {kEqDisplayMode, 0, EqParam(0, kEqOnOff), EqParam(0, kEqSolo)},
    {kEqDisplayMode, 1, EqParam(1, kEqOnOff), EqParam(1, kEqSolo)},
    {kModuleDisplayMode, 2, DynParam(kDees, 0, kDynOnOff), DynParam(kDees, 0, kDynSolo)},
    {kModuleDisplayMode, 3, DynParam(kDees, 1, kDynOnOff), DynParam(kDees, 1, kDynSolo)},
    {kModuleDisplayMode, 4, DynParam(kComp, 0, kDynOnOff), DynParam(kComp, 0, kDynSolo)},
    {kModuleDisplayMode, 5, DynParam(kComp, 1, kDynOnOff), DynParam(kComp, 1, kDynSolo)},
    {kModuleDisplayMode, 6, kSat_offon, kSat_Solo},
    {kModuleDisplayMode, 7, DynParam(kLimit, 0, kDynOnOff), DynParam(kLimit, 0, kDynSolo)},
    {kModuleDisplayMode, 8, DynParam(kLimit, 1, kDynOnOff), DynParam(kLimit, 1, kDynSolo)},
};
constexpr int kInputMeterModule = 0;
constexpr int kNoiseModule = 3;
constexpr int kModules = static_cast<int>(std::size(kSlotModules));
} // namespace

void StripEditor::ShowModulePageForSlot(int slot)
{
    if (!Ready() || slot < 0 || slot >= kRoutingSlots) return;
    const int module = mPlugin.CachedInt(kRoutingPos0 + slot);
    if (module < 0 || module >= kModules || kSlotModules[module].pageParam == kNone) return;
    Apply(kSlotModules[module].pageParam, kSlotModules[module].page, false);
}

void StripEditor::ToggleModuleInSlot(int slot, bool shift)
{
    if (!Ready() || slot < 0 || slot >= kRoutingSlots) return;
    const int module = mPlugin.CachedInt(kRoutingPos0 + slot);
    if (module < 0 || module >= kModules || module == kInputMeterModule) return;
    const SlotModule& m = kSlotModules[module];
    if (module == kNoiseModule)
    {
        if (!shift) Apply(m.onOff, mPlugin.CachedInt(m.onOff) == 0 ? 1 : 0, true);
        return;
    }
    // As an edit of the module's own switch: a module switched off also drops every solo.
    if (!shift) Apply(m.onOff, mPlugin.CachedInt(m.onOff) == 0 ? 1 : 0, true);
    Apply(m.pageParam, m.page, false);
    if (mPlugin.CachedInt(m.onOff) != 0) return;
    Apply(m.solo, 0, false);
}

void StripEditor::RefreshRoutingSlotIndicators()
{
    if (!Ready()) return;
    const ControlGroup& onOff = GetGroup(kRoutingOnOff);
    const ControlGroup& solo = GetGroup(kRoutingSolo);
    for (int index : onOff) SetControlValue(index, 0.0);
    for (size_t slot = 0; slot < onOff.size() && slot < kRoutingSlots; ++slot)
    {
        const int module = mPlugin.CachedInt(kRoutingPos0 + static_cast<int>(slot));
        if (module < 0 || module >= kModules) continue;
        const bool lit = module == kInputMeterModule || mPlugin.CachedInt(kSlotModules[module].onOff) != 0;
        if (lit) SetControlValue(onOff[slot], 1.0);
    }
    for (int index : solo)
    {
        SetControlValue(index, 0.0);
        if (IControl* control = Control(index)) control->SetDisabled(false);
    }
    for (size_t slot = 0; slot < solo.size() && slot < kRoutingSlots; ++slot)
    {
        const int module = mPlugin.CachedInt(kRoutingPos0 + static_cast<int>(slot));
        if (module < 0 || module >= kModules) continue;
        if (kSlotModules[module].solo == kNone)
        {
            SetControlValue(solo[slot], 0.0);
            if (IControl* control = Control(solo[slot])) control->SetDisabled(true);
        }
        else if (mPlugin.CachedInt(kSlotModules[module].solo) != 0)
            SetControlValue(solo[slot], 1.0);
    }
}
