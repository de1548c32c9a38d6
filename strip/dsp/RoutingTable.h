// The order of the channel strip's thirteen modules: slot k runs the module whose id it holds.
#pragma once

#include <array>

enum ModuleId
{
    kVuMeter = 0,
    kGate1 = 1,
    kGate2 = 2,
    kNoise = 3,
    kEq1 = 4,
    kEq2 = 5,
    kDees1 = 6,
    kDees2 = 7,
    kComp1 = 8,
    kComp2 = 9,
    kSat = 10,
    kLimit1 = 11,
    kLimit2 = 12,
    kModuleCount = 13,
};

// The slots are a permutation of 0..12 whatever is asked of them: a request only ever swaps two modules.
class RoutingTable
{
public:
    using Slots = std::array<int, kModuleCount>;

    RoutingTable();

    // Puts module id into slot k; the module that was there moves to id's old slot. An id in no slot, or the id
    // already there, changes nothing.
    void SetSlot(int k, int id);
    // The routing parameters' values after an edit: every slot that differs is set, slot 0 first; when only one
    // slot differed, its swap alone is made (its partner's parameter still holds the old value). Returns the
    // slots, which the owner writes back to the parameters.
    const Slots& Apply(const Slots& wanted);

    const Slots& Get() const { return slots_; }
    int operator[](int k) const { return slots_[static_cast<unsigned>(k)]; }

private:
    Slots slots_{};
};
