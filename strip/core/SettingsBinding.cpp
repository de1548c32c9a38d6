// The parameter-to-settings binding, by family.
#include "strip/core/SettingsBinding.h"

#include "strip/core/StripParams.h"
#include "strip/dsp/EqualiserDsp.h"

namespace strip
{
namespace
{
// The header of dynamics instance `instance` of `family`.
ModuleHeader& HeaderOf(StripSettings& s, int family, int instance)
{
    // The instance is 0 or 1 and is used as an array index without a check.
    const auto i = static_cast<unsigned>(instance);
    switch (family)
    {
    case kComp:
        return s.comp[i].header;
    case kGate:
        return s.gate[i].header;
    case kDees:
        return s.dees[i].header;
    // Any family other than the three above ends up at the limiters, so the caller must pass a
    // valid one.
    default:
        return s.limit[i].header;
    }
}

// The band an equaliser offset belongs to, or -1.
int BandOf(int offset)
{
    // Each band covers the offsets from its switch to its solo, both included, so its other
    // settings must lie between those two. The filter and header offsets belong to no band.
    for (int b = 0; b < kEqBands; ++b)
        if (offset >= kEqBandLayout[b].on && offset <= kEqBandLayout[b].solo) return b;
    return -1;
}

// The same value arrives twice, as v for switches and choices and as d for continuous settings;
// each field takes the form that fits it.
void StoreHeader(ModuleHeader& h, int offset, int v, double d)
{
    switch (offset)
    {
    case kDynOnOff:
        h.onOff = v;
        break;
    case kDynPlacement:
        h.placement = v;
        break;
    case kDynSolo:
        h.solo = v;
        break;
    case kDynScMode:
        h.scMode = v;
        break;
    case kDynScMonitor:
        h.scMonitor = v;
        break;
    case kDynScLcOn:
        h.scLowCutOn = v;
        break;
    case kDynScLcSlope:
        h.scLowCutSlope = v;
        break;
    case kDynScLcFreq:
        h.scLowCutFreq = d;
        break;
    case kDynScHcOn:
        h.scHighCutOn = v;
        break;
    case kDynScHcSlope:
        h.scHighCutSlope = v;
        break;
    case kDynScHcFreq:
        h.scHighCutFreq = d;
        break;
    // An offset without a field in the header, such as kDynLink, changes nothing.
    default:
        break;
    }
}

// Header and filter offsets are handled by name and return at once. What remains is looked up in
// kEqBandLayout, so one chain of comparisons serves every band.
void StoreEq(EqSettings& e, int offset, int v, double d)
{
    switch (offset)
    {
    case kEqOnOff:
        e.header.onOff = v;
        return;
    case kEqPlacement:
        e.header.placement = v;
        return;
    case kEqSolo:
        e.header.solo = v;
        return;
    case kEqHpOn:
        e.hpOnOff = v;
        return;
    case kEqHpFreq:
        e.hpFreq = d;
        return;
    case kEqHpSlope:
        e.hpSlope = v;
        return;
    case kEqLpOn:
        e.lpOnOff = v;
        return;
    case kEqLpFreq:
        e.lpFreq = d;
        return;
    case kEqLpSlope:
        e.lpSlope = v;
        return;
    default:
        break;
    }
    const int b = BandOf(offset);
    // This test must come before the layout is read, because -1 is no valid index.
    if (b < 0) return;
    const EqBandLayout& l = kEqBandLayout[b];
    EqBandSettings& band = e.band[static_cast<unsigned>(b)];
    if (offset == l.on)
        band.onOff = v;
    else if (offset == l.type)
        band.type = v;
    else if (offset == l.freq)
        band.freq = d;
    else if (offset == l.gain)
        band.gain = d;
    else if (offset == l.q)
        band.q = d;
    else if (offset == l.solo)
        band.solo = v;
}

// Offsets below DynFirstSetting are the header that the families share; those from there on mean
// something different in each family, hence one switch per family. Offsets are those of the first
// instance, as DynamicsMember delivers them.
void StoreDynamics(StripSettings& s, int family, int instance, int offset, int v, double d)
{
    if (offset < DynFirstSetting(family))
    {
        StoreHeader(HeaderOf(s, family, instance), offset, v, d);
        return;
    }
    const auto i = static_cast<unsigned>(instance);
    switch (family)
    {
    case kComp:
    {
        CompSettings& c = s.comp[i];
        switch (offset)
        {
        case kCompType:
            c.type = v;
            break;
        case kCompThreshold:
            c.threshold = d;
            break;
        case kCompAttack:
            c.attack = d;
            break;
        case kCompRelease:
            c.release = d;
            break;
        case kCompRatio:
            c.ratio = d;
            break;
        case kCompAutoRelease:
            c.autoRelease = v;
            break;
        case kCompMakeUpGain:
            c.makeUpGain = d;
            break;
        case kCompMix:
            c.mix = d;
            break;
        default:
            break;
        }
        break;
    }
    case kGate:
    {
        GateSettings& g = s.gate[i];
        switch (offset)
        {
        case kGateThreshold:
            g.threshold = d;
            break;
        case kGateAttack:
            g.attack = d;
            break;
        case kGateHold:
            g.hold = d;
            break;
        case kGateRelease:
            g.release = d;
            break;
        case kGateRangeMode:
            g.rangeMode = v;
            break;
        case kGateRange:
            g.range = d;
            break;
        default:
            break;
        }
        break;
    }
    case kDees:
    {
        DeesSettings& e = s.dees[i];
        switch (offset)
        {
        case kDeesType:
            e.type = v;
            break;
        case kDeesWideBand:
            e.wideBand = v;
            break;
        case kDeesFrequency:
            e.frequency = d;
            break;
        case kDeesQ:
            e.q = d;
            break;
        case kDeesGain:
            e.gain = d;
            break;
        case kDeesThreshold:
            e.threshold = d;
            break;
        case kDeesRatio:
            e.ratio = d;
            break;
        case kDeesAttack:
            e.attack = d;
            break;
        case kDeesRelease:
            e.release = d;
            break;
        case kDeesRange:
            e.range = d;
            break;
        case kDeesOutput:
            e.output = d;
            break;
        case kDeesListen:
            e.listenMode = v;
            break;
        default:
            break;
        }
        break;
    }
    // As in HeaderOf, the limiters take every family not named above, so header and settings of
    // one call go to the same module.
    default:
    {
        LimitSettings& l = s.limit[i];
        switch (offset)
        {
        case kLimitGain:
            l.gain = d;
            break;
        case kLimitRelease:
            l.release = d;
            break;
        case kLimitAutoRelease:
            l.autoRelease = v;
            break;
        case kLimitCeiling:
            l.ceiling = d;
            break;
        default:
            break;
        }
        break;
    }
    }
}
} // namespace

// The output references serve as loop counters, so a match leaves family and instance set on
// return. After false they have run past the end and must not be used.
bool DynamicsMember(int index, int& family, int& instance, int& offset)
{
    for (family = 0; family < kDynFamilies; ++family)
        for (instance = 0; instance < 2; ++instance)
        {
            const int first = kDynBase[family][instance];
            if (index < first || index >= first + kDynCount[family][instance]) continue;
            offset = index - first;
            // The second instance has no link parameter of its own, so its parameters from that
            // point on sit one place lower. Adding one lets both instances share the same offset
            // names: distance kDynLink in the second instance becomes offset kDynLink + 1.
            if (instance == 1 && offset >= kDynLink) ++offset;
            return true;
        }
    return false;
}

// The outputs are valid only when the result is true; after false, eq is 2.
bool EqMember(int index, int& eq, int& offset)
{
    for (eq = 0; eq < 2; ++eq)
    {
        offset = index - kEqBase[eq];
        // Both ends are needed: an index below the base gives a negative offset, and one past the
        // equaliser gives kEqStride or more.
        if (offset >= 0 && offset < kEqStride) return true;
    }
    return false;
}

// The equalisers and dynamics modules are recognised by index range first, and only what is left
// reaches the switch. Only the record is written; the set-up a change needs is gathered separately
// by SetupRequests::Add.
void StoreSetting(StripSettings& s, int index, double value)
{
    // The cast cuts towards zero, so 2.0 gives 2 but 1.99 gives 1; switches and choices must
    // arrive as whole numbers.
    const int v = static_cast<int>(value);
    int eq = 0, offset = 0, family = 0, instance = 0;
    if (EqMember(index, eq, offset))
    {
        StoreEq(s.filter[static_cast<unsigned>(eq)], offset, v, value);
        return;
    }
    if (DynamicsMember(index, family, instance, offset))
    {
        StoreDynamics(s, family, instance, offset, v, value);
        return;
    }
    SatSettings& sat = s.saturation;
    switch (index)
    {
    case kOversampling:
        s.osIndex = v;
        break;
    case kByPass:
        s.byPass = v;
        break;
    case kQvrnLiteMode:
        s.qvrnLiteMode = v;
        break;
    case kPhase0Invert:
        s.phase0Invert = v;
        break;
    case kPhase1Invert:
        s.phase1Invert = v;
        break;
    case kInVolumeL:
        s.inVolumeL = value;
        break;
    case kInVolumeR:
        s.inVolumeR = value;
        break;
    case kOutVolumeL:
        s.outVolumeL = value;
        break;
    case kOutVolumeR:
        s.outVolumeR = value;
        break;
    case kClipOnOff:
        s.clipOnOff = v;
        break;
    case kClipCeiling:
        s.clipCeiling = value;
        break;
    case kMeterDisplayMode:
        s.meterDisplayMode = v;
        break;
    case kMeterMode:
        s.meterMode = v;
        break;
    case kMonitorMode0:
        s.monitorMode0 = v;
        break;
    case kMonitorMode1:
        s.monitorMode1 = v;
        break;
    // The saturation is not one of the dynamics families, so its header fields are bound here one
    // by one instead of through StoreHeader.
    case kSat_offon:
        sat.header.onOff = v;
        break;
    case kSat_ProcMode:
        sat.header.placement = v;
        break;
    case kSat_Solo:
        sat.header.solo = v;
        break;
    case kSat_mode:
        sat.mode = v;
        break;
    case kSat_stages:
        sat.stages = v;
        break;
    case kSat_driveeven:
        sat.evenHarmonics = value;
        break;
    case kSat_driveodd:
        sat.oddHarmonics = value;
        break;
    case kSat_fluctuation:
        sat.fluctuation = value;
        break;
    case kSat_mix:
        sat.mix = value;
        break;
    case kAnalog_offon:
        s.analogOnOff = v;
        break;
    case kEQ_Tolerances:
        s.eqTolerances = v;
        break;
    case kAnalogueNoiseLevelMode:
        s.analogueNoiseLevelMode = v;
        break;
    case kForceMonoMode:
        s.forceMono = v;
        break;
    // FreezeMatch sets this parameter, to the measured gain or back to 0 dB. It is continuous, so
    // it takes the uncut value.
    case kQvrnLiteGain:
        s.qvrnLiteGain = value;
        break;
    case kClipPosition:
        s.clipPosition = v;
        break;
    case kQvrnLiteStartPosition:
        s.qvrnStartPosition = v;
        break;
    case kQvrnLiteEndPosition:
        s.qvrnEndPosition = v;
        break;
    case kSmartSilence:
        s.smartSilence = v;
        break;
    case kSspCustomThreshold:
        s.sspCustomThreshold = value;
        break;
    case kDisplayConfiguration:
        s.displayConfiguration = v;
        break;
    case kScopePause:
        s.oscilloscopePause = v;
        break;
    case kScopeSignalMode:
        s.oscilloscopeSignalMode = v;
        break;
    case kScopeLoopLength:
        s.oscilloscopeLoopLength = value;
        break;
    case kScopeDawSyncMode:
        s.oscilloscopeDawSyncMode = v;
        break;
    case kScopeDawSyncTime:
        s.oscilloscopeDawSyncTime = v;
        break;
    case kSpectrumPause:
        s.spectrumPause = v;
        break;
    case kSpectrumSignalMode:
        s.spectrumSignalMode = v;
        break;
    case kPeakPause:
        s.peakDisplayPause = v;
        break;
    case kPeakSignalMode:
        s.peakDisplaySignalMode = v;
        break;
    case kPeakSpeed:
        s.peakDisplaySpeed = v;
        break;
    default:
        break;
    }
}

// Requests add up over several calls, and a bit that is already set stays set. That way many
// changes to one module still ask for a single set-up.
void SetupRequests::Add(int index)
{
    int eq = 0, offset = 0, family = 0, instance = 0;
    const auto set = [this](int bit) { mBits.set(static_cast<std::size_t>(bit)); };
    if (EqMember(index, eq, offset))
    {
        // Only frequency and slope ask for a filter set-up. The filter switches set no bit and
        // leave at the band test below, since they belong to no band.
        if (offset == kEqHpFreq || offset == kEqHpSlope) set(kEqHp + eq);
        if (offset == kEqLpFreq || offset == kEqLpSlope) set(kEqLp + eq);
        const int b = BandOf(offset);
        if (b < 0) return;
        const EqBandLayout& l = kEqBandLayout[b];
        int changed = -2;
        if (offset == l.freq)
            changed = EqualiserDsp::kChangedFreq;
        else if (offset == l.gain)
            changed = EqualiserDsp::kChangedGain;
        else if (offset == l.q)
            changed = EqualiserDsp::kChangedQ;
        else if (offset == l.type)
            changed = EqualiserDsp::kChangedNone;
        else
            return; // switches and solos are read by the processing itself
        // Merges this change with earlier ones for the same band, where -2 means none so far.
        // Frequency twice stays kChangedFreq, and frequency then gain becomes kChangedAll, which
        // no later change narrows again. A type change counts as kChangedNone: it gives way to a
        // named value and never replaces one, so type and Q in either order give kChangedQ. The
        // second equaliser's band 2 uses entry 1 * 5 + 2 = 7.
        int& slot = mBandChanged[eq * 5 + b];
        if (slot == -2 || slot == EqualiserDsp::kChangedNone)
            slot = changed;
        else if (changed != EqualiserDsp::kChangedNone && changed != slot)
            slot = EqualiserDsp::kChangedAll;
        set(kEqBand + eq * 5 + b);
        return;
    }
    if (DynamicsMember(index, family, instance, offset))
    {
        // Any setting of the module's own asks for the set-up of that whole instance. The
        // ::strip:: prefix is needed because inside this class the bare names kComp, kGate and
        // kDees mean set-up bits, not families.
        if (offset >= DynFirstSetting(family))
        {
            set((family == ::strip::kComp   ? SetupRequests::kComp
                 : family == ::strip::kGate ? SetupRequests::kGate
                 : family == ::strip::kDees ? SetupRequests::kDees
                                            : SetupRequests::kLimit) +
                instance);
            return;
        }
        // Of the header, only the side-chain filters need a set-up; on/off, placement, solo, mode
        // and monitor set no bit. Each family has two bits, so family number 1 with instance 1
        // gives 22 + 2 + 1 = 25.
        if (offset == kDynScLcOn || offset == kDynScLcSlope || offset == kDynScLcFreq || offset == kDynScHcOn ||
            offset == kDynScHcSlope || offset == kDynScHcFreq)
            set(kSideChain + family * 2 + instance);
        return;
    }
    // A range test, so it relies on the saturation settings being numbered without a gap from
    // kSat_mode to kSat_mix. A parameter inserted between them would ask for this set-up too.
    if (index >= kSat_mode && index <= kSat_mix) set(kSat);
    switch (index)
    {
    case kQvrnLiteMode:
        set(kLevelMatch);
        break;
    case kClipCeiling:
        set(kClip);
        break;
    case kMeterMode:
        set(kMeterMode);
        break;
    // One bit stands for all filters, so the bits of the single bands and their changed values
    // stay untouched.
    case kEQ_Tolerances:
        set(kAllFilters);
        break;
    case kAnalogueNoiseLevelMode:
        set(kNoise);
        break;
    case kQvrnLiteGain:
        set(kFrozenGain);
        break;
    case kPeakSpeed:
        set(kPeakSpeed);
        break;
    case kDisplayConfiguration:
        set(kScopeResync);
        break;
    // Parameters that are only stored, such as kInVolumeL, ask for nothing here.
    default:
        break;
    }
}
} // namespace strip
