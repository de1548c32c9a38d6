// The link records of the compressors, gates, de-essers and limiters.
#include "strip/core/ParamLinkPair.h"

#include "strip/core/StripParams.h"

namespace
{
using namespace strip;

struct Member
{
    // Position within one dynamics module; DynParam combines it with a family and an instance to
    // get the parameter index.
    int offset;
    // Also settles the record's type: Add sets isDouble to the opposite, so only relative entries
    // become double records.
    bool absolute;
};

// Shared by three families, so one entry added here makes three more records.
constexpr Member kSideChain[] = {{kDynScMode, true},    {kDynScLcOn, true},    {kDynScLcSlope, true},
                                 {kDynScLcFreq, false}, {kDynScHcOn, true},    {kDynScHcSlope, true},
                                 {kDynScHcFreq, false}, {kDynScLcHcLink, true}};
constexpr Member kCompLinks[] = {{kCompThreshold, false}, {kCompAttack, false},     {kCompRelease, false},
                                 {kCompRatio, false},     {kCompMakeUpGain, false}, {kCompMix, false},
                                 {kCompType, true},       {kCompAutoRelease, true}};
constexpr Member kGateLinks[] = {{kGateThreshold, false}, {kGateAttack, false}, {kGateHold, false},
                                 {kGateRelease, false},   {kGateRange, false},  {kGateRangeMode, true}};
constexpr Member kDeesLinks[] = {{kDeesFrequency, false}, {kDeesQ, false},       {kDeesGain, false},
                                 {kDeesThreshold, false}, {kDeesRatio, false},   {kDeesAttack, false},
                                 {kDeesRelease, false},   {kDeesRange, false},   {kDeesOutput, false},
                                 {kDeesType, true},       {kDeesWideBand, true}, {kDeesListen, true}};
constexpr Member kLimitLinks[] = {
    {kLimitGain, false}, {kLimitRelease, false}, {kLimitCeiling, false}, {kLimitAutoRelease, true}};

template <std::size_t N> void Add(std::vector<ParamLinkPair>& out, int family, const Member (&members)[N])
{
    // Twins differ only in the instance passed to DynParam, 0 for side a and 1 for side b;
    // previous values start at 0.0 and the guard at false.
    for (const Member& m : members)
        out.push_back({!m.absolute, m.absolute, DynParam(family, 0, m.offset), DynParam(family, 1, m.offset)});
}
} // namespace

int LinkFamilies::Count() const
{
    int n = 0;
    // With the tables above: 3 x 8 side-chain records plus 8 + 6 + 12 + 4 settings records gives
    // 54.
    for (int f = 0; f < 4; ++f) n += static_cast<int>(sideChain[f].size() + settings[f].size());
    return n;
}

LinkFamilies MakeLinkFamilies()
{
    LinkFamilies families;
    // The family number is also the array index, so the families from kComp to kDees must stay
    // consecutive and below 4; kLimit's side-chain list stays empty.
    for (int f = kComp; f <= kDees; ++f) Add(families.sideChain[f], f, kSideChain);
    Add(families.settings[kComp], kComp, kCompLinks);
    Add(families.settings[kGate], kGate, kGateLinks);
    Add(families.settings[kDees], kDees, kDeesLinks);
    Add(families.settings[kLimit], kLimit, kLimitLinks);
    return families;
}
