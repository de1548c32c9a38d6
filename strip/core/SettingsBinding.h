// Where each host parameter lands in the processing: the field of the settings record it sets and the set-up that
// must follow.
#pragma once

#include "strip/dsp/StripSettings.h"

#include <bitset>

namespace strip
{
// The set-ups one or more changed parameters ask for, each run once.
class SetupRequests
{
public:
    enum Setup
    {
        kEqHp = 0,       // + equaliser
        kEqLp = 2,       // + equaliser
        kEqBand = 4,     // + equaliser * 5 + band
        kComp = 14,      // + instance
        kGate = 16,      // + instance
        kDees = 18,      // + instance
        kLimit = 20,     // + instance
        kSideChain = 22, // + processor block - kBlockComp0 (compressors, gates, de-essers)
        kSat = 28,
        kNoise,
        kClip,
        kLevelMatch,
        kFrozenGain,
        kMeterMode,
        kPeakSpeed,
        kAllFilters,
        kScopeResync,
        kCount,
    };

    // Adds what a change of parameter `index` asks for.
    void Add(int index);
    bool Has(int setup) const { return mBits.test(static_cast<std::size_t>(setup)); }
    bool Any() const { return mBits.any(); }
    // Which band value changed: EqualiserDsp::Changed, or -1 (all) once more than one did.
    int BandChanged(int eq, int band) const { return mBandChanged[eq * 5 + band]; }

private:
    std::bitset<kCount> mBits;
    int mBandChanged[10] = {-2, -2, -2, -2, -2, -2, -2, -2, -2, -2};
};

// The equaliser and offset of an equaliser parameter; false for any other index.
bool EqMember(int index, int& eq, int& offset);
// Family, instance and first-instance offset of a dynamics parameter; false for any other index.
bool DynamicsMember(int index, int& family, int& instance, int& offset);

// Stores `value` of parameter `index` into its field; parameters the processing does not read change nothing.
void StoreSetting(StripSettings& s, int index, double value);
} // namespace strip
