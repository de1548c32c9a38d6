// Routing swaps.
#include "strip/dsp/RoutingTable.h"

// Holds thirteen module ids as a permutation, starting with id k in slot k. SetSlot is the one
// step that changes it, always a swap of two slots, and Apply repeats that step slot by slot.
RoutingTable::RoutingTable()
{
    for (int k = 0; k < kModuleCount; ++k) slots_[static_cast<unsigned>(k)] = k;
}

void RoutingTable::SetSlot(int k, int id)
{
    if (k < 0 || k >= kModuleCount) return;
    const int old = slots_[static_cast<unsigned>(k)];
    if (id == old) return;
    for (int j = kModuleCount - 1; j >= 0; --j)
    {
        if (slots_[static_cast<unsigned>(j)] != id) continue;
        slots_[static_cast<unsigned>(k)] = id;
        slots_[static_cast<unsigned>(j)] = old;
        return;
    }
}

const RoutingTable::Slots& RoutingTable::Apply(const Slots& wanted)
{
    int differing = 0;
    for (int k = 0; k < kModuleCount; ++k)
        differing += wanted[static_cast<unsigned>(k)] != slots_[static_cast<unsigned>(k)];
    for (int k = 0; k < kModuleCount; ++k)
    {
        if (wanted[static_cast<unsigned>(k)] == slots_[static_cast<unsigned>(k)]) continue;
        SetSlot(k, wanted[static_cast<unsigned>(k)]);
        // With slots 0 1 2 and 2 1 2 wanted, the second swap would undo the first.
        if (differing == 1) break;
    }
    return slots_;
}
