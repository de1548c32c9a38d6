// The parameter-change handler: source filter, undo recording, the case of each host parameter, and the tail that
// commits the changed values to the processing.
#include "strip/core/PellanV2.h"

#include <cmath>

using namespace strip;

namespace
{
// Editor edits of these record no undo step: solos, side-chain monitors, display zooms, offsets and two pages.
constexpr int kUndoExcluded[] = {42,  78,  114, 135, 155, 174, 192, 217, 241, 249, 256, 54,  59,
                                 64,  69,  75,  90,  95,  100, 105, 111, 117, 137, 158, 176, 195,
                                 219, 276, 277, 278, 279, 286, 287, 288, 289, 290, 291};

bool UndoExcluded(int index)
{
    for (int excluded : kUndoExcluded)
        if (excluded == index) return true;
    return false;
}

// The eleven module solos, the six side-chain monitors and the six side-chain sources.
constexpr int kModuleSolos[] = {42, 78, 114, 135, 155, 174, 192, 217, 241, 249, 256};
constexpr int kMonitors[] = {117, 137, 158, 176, 195, 219};
constexpr int kScSources[] = {116, 136, 157, 175, 194, 218};

// The bands in the order their set-ups run when several change at once (a copy, a tolerance switch), as in a reset:
// the shelving bands first.
constexpr int kBandSetupOrder[] = {EqSettings::kHf, EqSettings::kLf, EqSettings::kHmf, EqSettings::kMf,
                                   EqSettings::kLmf};

// Values only the processing or the display controls read: a change asks nothing of the page logic (a mouse zoom
// sends them at every move).
bool ReadOnlyByDisplays(int index)
{
    switch (index)
    {
    case kSspCustomThreshold:
    case kScopeZoomTime:
    case kScopeOffsetTime:
    case kScopeZoomMag:
    case kScopePause:
    case kScopeLoopLength:
    case kSpectrumZoomFreq:
    case kSpectrumOffsetFreq:
    case kSpectrumZoomMag:
    case kSpectrumOffsetMag:
    case kSpectrumZoomEq:
    case kSpectrumPause:
    case kPeakPause:
        return true;
    default:
        return false;
    }
}

// Hosts that take a new latency at once from the change handler.
bool ReportsLatencyAtOnce(int host)
{
    return host == 7 || host == 21 || host == 22 || host == 26 || host == 38 || host == 45;
}
} // namespace

// ---- Cached values ----------------------------------------------------------------------------------------------

void PellanV2::SetCached(int index, double value)
{
    mCached[static_cast<size_t>(index)].store(value, std::memory_order_relaxed);
    mDirty[static_cast<size_t>(index)].store(true, std::memory_order_relaxed);
    mAnyDirty.store(true, std::memory_order_release);
}

bool PellanV2::IntParamChanged(int index)
{
    const int value = static_cast<int>(ParamValue(index));
    if (value == CachedInt(index)) return false;
    SetCached(index, value);
    return true;
}

bool PellanV2::DoubleParamChanged(int index)
{
    const double value = ParamValue(index);
    const double cached = Cached(index);
    if (value == cached) return false; // a NaN on either side counts as a change
    SetCached(index, value);
    return true;
}

bool PellanV2::ParamChanged(int index)
{
    return GetParam(index)->Type() == EParamType::Double ? DoubleParamChanged(index) : IntParamChanged(index);
}

// ---- Entry and tail ---------------------------------------------------------------------------------------------

void PellanV2::OnParamChange(int index, EParamSource source, int sampleOffset)
{
    if (index < 0 || index > kLastAction) return;
    const IParam* param = index < kNumParams ? GetParam(index) : nullptr;
    switch (source)
    {
    case kReset:
    case kPresetRecall:
        break;
    case kHost:
        // Hosts address host parameters only, and only those they may automate (the framework leaves the others
        // as they are); an index without a parameter is dropped.
        if (!param || !param->GetCanAutomate()) return;
        break;
    case kUI:
        mUiThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
        break;
    default:
        return;
    }
    if (index >= kNumParams && source != kUI) return;
    // Automation comes with its place in the block; a host may run an instance's blocks on any of its threads, so
    // that is surer than the thread of the last block.
    const ChangeContext c{source, source == kUI, OnAudioThread() || (source == kHost && sampleOffset >= 0)};
    if (!param)
    {
        Command(index, c);
        Tail(c);
        return;
    }
    // An editor edit and every value its case sets with it (link partners, switches) are one undo step.
    const bool edit = source == kUI;
    if (edit)
    {
        mUndo.BeginEdit();
        if (!UndoExcluded(index)) mUndo.PushStep(index, -1);
    }
    HostParamCase(index, c);
    Tail(c);
    if (edit) mUndo.EndEdit();
}

void PellanV2::Commit(bool audio)
{
    if (!mAnyDirty.exchange(false, std::memory_order_acquire)) return;
    // The audio thread has a plan of its own, so that it never waits here for another thread's.
    std::unique_lock planning(mEqPlanLock, std::defer_lock);
    if (!audio) planning.lock();
    StripProcessor::EqPlan& plan = audio ? *mAudioEqPlan : *mEqPlan;
    SetupRequests setups;
    bool routing = false;
    std::uint64_t swaps = 0;
    {
        std::lock_guard lock(mLock);
        for (int i = 0; i < kNumParams; ++i)
        {
            // A plain load first: most flags are clear, and a locked exchange for each would cost the audio thread.
            std::atomic<bool>& dirty = mDirty[static_cast<size_t>(i)];
            if (!dirty.load(std::memory_order_relaxed) || !dirty.exchange(false, std::memory_order_relaxed)) continue;
            StoreSetting(mSettings, i, Cached(i));
            setups.Add(i);
            routing = routing || (i >= kRoutingPos0 && i < kRoutingPos0 + kRoutingSlots);
        }
        ++mSettingsGeneration;
        // Before the first reset only the settings are kept: the processing is prepared from them.
        if (!mPrepared) return;
        // The equalisers' designs are what costs: noted here in the order the set-ups run, designed below without
        // the lock, and stored after.
        StripProcessor& p = *mProcessor;
        using S = SetupRequests;
        p.BeginEqPlan(plan, mSettings);
        if (setups.Has(S::kAllFilters))
        {
            p.PlanAllFilters(plan, 0);
            p.PlanAllFilters(plan, 1);
        }
        for (int eq = 0; eq < 2; ++eq)
        {
            if (setups.Has(S::kEqHp + eq)) p.PlanFilterHp(plan, eq);
            if (setups.Has(S::kEqLp + eq)) p.PlanFilterLp(plan, eq);
            for (int b : kBandSetupOrder)
                if (setups.Has(S::kEqBand + eq * kEqBands + b))
                    p.PlanFilterBand(plan, eq, b, setups.BandChanged(eq, b));
        }
        if (plan.Empty())
        {
            RunSetups(setups, routing, 0, audio);
            return;
        }
        swaps = mProcessorSwaps;
    }
    StripProcessor::PrepareEqPlan(plan);
    std::lock_guard lock(mLock);
    // A rebuild in between set everything up from the settings stored above.
    if (swaps != mProcessorSwaps) return;
    RunSetups(setups, routing, mProcessor->ApplyEqPlan(plan), audio);
}

void PellanV2::RunSetups(const SetupRequests& setups, bool routing, int designed, bool audio)
{
    StripProcessor& p = *mProcessor;
    const StripSettings& s = mSettings;
    using S = SetupRequests;
    if (routing)
    {
        // From the cached values (atomics), not the editor side's table, which another thread may be moving; the
        // processing's table stays a permutation whatever it is handed, and the mover's own commit follows.
        RoutingTable::Slots slots{};
        for (int k = 0; k < kRoutingSlots; ++k) slots[static_cast<size_t>(k)] = CachedInt(kRoutingPos0 + k);
        p.SetRouting(slots);
    }
    for (int i = 0; i < 2; ++i)
    {
        if (setups.Has(S::kComp + i)) p.UpdateComp(i, s);
        if (setups.Has(S::kGate + i)) p.UpdateGate(i, s);
        if (setups.Has(S::kDees + i)) p.UpdateDees(i, s);
        if (setups.Has(S::kLimit + i)) p.UpdateLimit(i, s);
    }
    for (int block = 0; block < 6; ++block)
        if (setups.Has(S::kSideChain + block)) p.UpdateSideChain(StripProcessor::kBlockComp0 + block, s);
    if (setups.Has(S::kSat)) p.UpdateSat(s);
    if (setups.Has(S::kNoise)) p.SetNoiseLevelMode(s);
    if (setups.Has(S::kClip)) p.SetClipCeiling(s);
    if (setups.Has(S::kLevelMatch)) p.SetLevelMatchMode(s);
    if (setups.Has(S::kFrozenGain)) p.SetLevelMatchFrozenGain(s);
    if (setups.Has(S::kMeterMode)) p.SetMeterMode(s);
    if (setups.Has(S::kPeakSpeed)) p.SetPeakDisplaySpeed(s);
    if (setups.Has(S::kScopeResync) && s.displayConfiguration == DisplayFeeds::kOscilloscope) p.Feeds().RequestResync();
    // While no block runs, the open editor's curve would not see the new designs before the next one; a closed
    // editor's gets them when it opens.
    if (designed == 0) return;
    if (audio || mAudioRunning.load(std::memory_order_relaxed) || !mUIOpen.load())
    {
        mCurveStale.store(true, std::memory_order_relaxed);
        return;
    }
    for (int eq = 0; eq < 2; ++eq)
        if ((designed & (1 << eq)) != 0) p.PublishEqResponse(eq, s);
}

void PellanV2::Tail(const ChangeContext& c)
{
    Commit(c.onAudioThread);
    {
        // Stored under the lock, so that a processor swapped in meanwhile is never reported with the old delay.
        std::lock_guard lock(mLock);
        if (!mPrepared) return;
        mLatencyReport.mLatencyToReport.store(mProcessor->UpdateLatency(mSettings), std::memory_order_relaxed);
    }
    // Every host hears of a new delay at once: the wrapper hands it over at a moment the host accepts, so the
    // report needs no open editor. The hosts that ask for it at once are among them.
    if (ReportsLatencyAtOnce(GetHost()) || GetHost() != -1) mLatencyReport.ReportIfChanged(*this);
    if (mRebuildPending.load() && !c.onAudioThread && mPrepared.load()) RebuildProcessor();
    mUIRefresh.store(true, std::memory_order_relaxed);
}

// ---- Host parameter cases ---------------------------------------------------------------------------------------

void PellanV2::HostParamCase(int index, const ChangeContext& c)
{
    int eq = 0, offset = 0, family = 0, instance = 0;
    if (EqMember(index, eq, offset))
    {
        EqCase(eq, offset, index, c);
        return;
    }
    if (DynamicsMember(index, family, instance, offset))
    {
        DynamicsCase(family, instance, offset, index, c);
        return;
    }
    if (index >= kRoutingPos0 && index < kRoutingPos0 + kRoutingSlots)
    {
        RoutingCase();
        return;
    }
    switch (index)
    {
    case kGuiScale:
        if (DoubleParamChanged(index)) mResizePending.store(true);
        break;
    case kToggleTooltips:
        if (IntParamChanged(index) && EditorOpen() && !c.onAudioThread) mEditor->EnableTooltips(CachedInt(index) > 0);
        break;
    case kOversampling:
        if (IntParamChanged(index))
        {
            Commit(c.onAudioThread);
            // The rebuild allocates: never on the audio thread, where it waits for the next other caller.
            mRebuildPending.store(true);
            if (!c.onAudioThread && mPrepared.load()) RebuildProcessor();
        }
        break;
    case kByPass:
    case kMeterDisplayMode:
    case kEqDisplayMode:
    case kModuleDisplayMode:
    case kTheme:
    case kMeterMode:
    case kDisplayConfiguration:
        if (IntParamChanged(index)) RequestPageLogic();
        break;
    case kQvrnLiteMode:
        IntParamChanged(index);
        break;
    case kPhase0Invert:
    case kPhase1Invert:
        // The phase link follows the input link: editor changes only.
        if (IntParamChanged(index) && LinksFollow(c) && CachedInt(kLinkInVolume) != 0)
        {
            const int other = index == kPhase0Invert ? kPhase1Invert : kPhase0Invert;
            SetCached(other, CachedInt(index));
            SetIntParamAndNotify(other, CachedInt(index));
            mUndo.PushStep(other, -1);
        }
        break;
    case kInVolumeL:
    case kInVolumeR:
    case kOutVolumeL:
    case kOutVolumeR:
        VolumeCase(index, c);
        break;
    case kLinkInOutVolume:
        SetCached(index, static_cast<int>(ParamValue(index)));
        if (GetHost() == 2) SetCached(index, 0);
        break;
    case kClipOnOff:
        SetCached(index, static_cast<int>(ParamValue(index)));
        RequestPageLogic();
        break;
    case kClipCeiling:
        if (DoubleParamChanged(index))
        {
            const int before = CachedInt(kClipOnOff);
            if (AutoEnableModuleSwitch(index, kClipOnOff, c) != before) RequestPageLogic();
            RequestPageLogic();
        }
        break;
    case kSat_offon:
        ModuleOnOffCase(kSat_offon, kSat_Solo, c);
        break;
    case kSat_Solo:
        ModuleSoloCase(kSat_offon, kSat_Solo, c);
        break;
    case kSat_ProcMode:
        SetCached(index, static_cast<int>(ParamValue(index)));
        break;
    case kSat_mode:
    case kSat_stages:
    case kSat_driveeven:
    case kSat_driveodd:
    case kSat_fluctuation:
    case kSat_mix:
    {
        bool changed = false;
        for (int i = kSat_mode; i <= kSat_mix; ++i) changed = ParamChanged(i) || changed;
        if (changed)
        {
            AutoEnableModuleSwitch(index, kSat_offon, c);
            RequestSlotIndicators();
            if (index == kSat_mode) RequestPageLogic();
        }
        break;
    }
    case kAnalog_offon:
        if (IntParamChanged(index)) RequestSlotIndicators();
        break;
    case kSmartSilence:
        ParamChanged(index);
        RequestPageLogic();
        break;
    default:
        // Every other parameter is stored; the processing, the page logic or the display controls read it.
        if (ParamChanged(index) && index >= kTheme && !ReadOnlyByDisplays(index)) RequestPageLogic();
        break;
    }
}

void PellanV2::RoutingCase()
{
    RoutingTable::Slots wanted{};
    for (int k = 0; k < kRoutingSlots; ++k)
        wanted[static_cast<size_t>(k)] = static_cast<int>(ParamValue(kRoutingPos0 + k));
    const RoutingTable::Slots before = mRouting.Get();
    const RoutingTable::Slots& slots = mRouting.Apply(wanted);
    if (slots == before)
    {
        // Nothing moved; parameters that ask for something that cannot be are shown the table again.
        for (int k = 0; k < kRoutingSlots; ++k)
            if (static_cast<int>(ParamValue(kRoutingPos0 + k)) != slots[static_cast<size_t>(k)])
                SetIntParamAndNotify(kRoutingPos0 + k, slots[static_cast<size_t>(k)]);
        return;
    }
    for (int k = 0; k < kRoutingSlots; ++k)
    {
        SetCached(kRoutingPos0 + k, slots[static_cast<size_t>(k)]);
        SetIntParamAndNotify(kRoutingPos0 + k, slots[static_cast<size_t>(k)]);
    }
    RequestPageLogic();
    RequestSlotIndicators();
}

void PellanV2::ModuleOnOffCase(int onIndex, int soloIndex, const ChangeContext& c)
{
    if (!IntParamChanged(onIndex)) return;
    if (c.fromEditor && CachedInt(onIndex) == 0)
    {
        SetCached(soloIndex, 0);
        SetModuleSolo(soloIndex, 0, false);
    }
    RequestSlotIndicators();
}

void PellanV2::ModuleSoloCase(int onIndex, int soloIndex, const ChangeContext& c)
{
    if (!IntParamChanged(soloIndex)) return;
    if (c.fromEditor)
        SetModuleSolo(soloIndex, CachedInt(soloIndex), ShiftHeld(StripEditorLink::ShiftControl::ModuleSolo, soloIndex));
    if (CachedInt(onIndex) == 0 && CachedInt(soloIndex) == 1) AutoEnableModuleSwitch(soloIndex, onIndex, c);
    RequestSlotIndicators();
}

void PellanV2::EqCase(int eq, int offset, int index, const ChangeContext& c)
{
    const int on = EqParam(eq, kEqOnOff);
    switch (offset)
    {
    case kEqOnOff:
        ModuleOnOffCase(on, EqParam(eq, kEqSolo), c);
        return;
    case kEqSolo:
        ModuleSoloCase(on, EqParam(eq, kEqSolo), c);
        return;
    case kEqPlacement:
    case kEqHpOn:
    case kEqLpOn:
        SetCached(index, static_cast<int>(ParamValue(index)));
        return;
    case kEqHpFreq:
    case kEqHpSlope:
    case kEqLpFreq:
    case kEqLpSlope:
    {
        const int first = offset <= kEqHpSlope ? kEqHpFreq : kEqLpFreq;
        if (!ParamChanged(EqParam(eq, first)) && !ParamChanged(EqParam(eq, first + 1))) return;
        AutoEnableModuleSwitch(index, on, c);
        AutoEnableModuleSwitch(index, EqParam(eq, first - 1), c);
        RequestSlotIndicators();
        return;
    }
    default:
        break;
    }
    for (const EqBandLayout& band : kEqBandLayout)
    {
        if (offset < band.on || offset > band.solo) continue;
        if (offset == band.on)
        {
            SetCached(index, static_cast<int>(ParamValue(index)));
            return;
        }
        if (offset == band.solo)
        {
            if (!IntParamChanged(index)) return;
            if (c.fromEditor)
                for (const EqBandLayout& other : kEqBandLayout)
                    if (other.solo != band.solo && CachedInt(EqParam(eq, other.solo)) != 0)
                    {
                        SetCached(EqParam(eq, other.solo), 0);
                        SetIntParamAndNotify(EqParam(eq, other.solo), 0);
                    }
            AutoEnableModuleSwitch(index, on, c);
            AutoEnableModuleSwitch(index, EqParam(eq, band.on), c);
            RequestSlotIndicators();
            return;
        }
        bool changed = false;
        for (int value : {band.type, band.freq, band.gain, band.q})
            if (value >= 0 && !changed) changed = ParamChanged(EqParam(eq, value));
        if (!changed) return;
        AutoEnableModuleSwitch(index, on, c);
        AutoEnableModuleSwitch(index, EqParam(eq, band.on), c);
        RequestSlotIndicators();
        return;
    }
}

void PellanV2::DynamicsCase(int family, int instance, int offset, int index, const ChangeContext& c)
{
    const int on = DynParam(family, instance, kDynOnOff);
    const int solo = DynParam(family, instance, kDynSolo);
    switch (offset)
    {
    case kDynOnOff:
        ModuleOnOffCase(on, solo, c);
        return;
    case kDynSolo:
        ModuleSoloCase(on, solo, c);
        return;
    case kDynPlacement:
        SetCached(index, static_cast<int>(ParamValue(index)));
        return;
    case kDynLink:
        SetCached(index, static_cast<int>(ParamValue(index)));
        RequestPageLogic();
        return;
    default:
        break;
    }
    if (offset < DynFirstSetting(family))
        SideChainCase(family, instance, index, c);
    else
        SettingsCase(family, instance, index, c);
}

void PellanV2::SideChainCase(int family, int instance, int index, const ChangeContext& c)
{
    const int lc = DynParam(family, instance, kDynScLcFreq);
    const int hc = DynParam(family, instance, kDynScHcFreq);
    const int monitor = DynParam(family, instance, kDynScMonitor);
    const double oldLc = Cached(lc);
    const double oldHc = Cached(hc);
    if (c.source == kHost)
    {
        // Automation follows no link: its own value is all that changes, and the link records stay the editor's.
        ParamChanged(index);
        return;
    }
    bool changed = false;
    for (ParamLinkPair& pair : mLinks.sideChain[family])
        changed = LinkPairChanged(pair, instance == 0 ? pair.a : pair.b) || changed;
    changed = IntParamChanged(monitor) || changed;
    if (!changed) return;

    if (LinksFollow(c) && CachedInt(DynParam(family, instance, kDynScLcHcLink)) != 0)
    {
        // The two cuts keep their ratio; the moved one decides.
        const double ratio = std::log10(oldHc) - std::log10(oldLc);
        if (std::fabs(Cached(hc) - oldHc) > 0.1)
            SetDoubleParamAndReadBack(std::pow(10.0, std::log10(Cached(hc)) - ratio), lc);
        else if (std::fabs(Cached(lc) - oldLc) > 0.1)
            SetDoubleParamAndReadBack(std::pow(10.0, std::log10(Cached(lc)) + ratio), hc);
    }
    if (!c.fromEditor) return;
    SetSideChainMonitor(monitor, CachedInt(monitor));
    if (!LinkFollows(family, c)) return;
    for (ParamLinkPair& pair : mLinks.sideChain[family]) LinkPairFollow(pair, instance == 0 ? pair.a : pair.b);
}

void PellanV2::SettingsCase(int family, int instance, int index, const ChangeContext& c)
{
    if (c.source == kHost)
    {
        if (!ParamChanged(index)) return;
        RequestSlotIndicators();
        // The de-esser's type and ratio decide which overlays its page shows.
        if (family == kDees) RequestPageLogic();
        return;
    }
    bool changed = false;
    for (ParamLinkPair& pair : mLinks.settings[family])
        changed = LinkPairChanged(pair, instance == 0 ? pair.a : pair.b) || changed;
    if (!changed) return;
    AutoEnableModuleSwitch(index, DynParam(family, instance, kDynOnOff), c);
    if (LinkFollows(family, c))
    {
        for (ParamLinkPair& pair : mLinks.settings[family]) LinkPairFollow(pair, instance == 0 ? pair.a : pair.b);
        AutoEnableModuleSwitch(index, DynParam(family, 1 - instance, kDynOnOff), c);
    }
    RequestSlotIndicators();
    if (family == kDees) RequestPageLogic();
}

void PellanV2::VolumeCase(int index, const ChangeContext& c)
{
    const double oldInL = Cached(kInVolumeL), oldInR = Cached(kInVolumeR);
    const double oldOutL = Cached(kOutVolumeL), oldOutR = Cached(kOutVolumeR);
    if (!DoubleParamChanged(index) || !LinksFollow(c)) return;
    // Some hosts move a linked fader to the same value, every other keeps the offset between the two.
    const bool sameValue = GetHost() == 2 || (GetHost() == 9 && GetAPI() == EAPI::kAAX);
    const auto follow = [&](double editedNew, double editedOld, double otherOld)
    { return sameValue ? editedNew : editedNew - (editedOld - otherOld); };

    const bool inLink = CachedInt(kLinkInVolume) != 0;
    const bool outLink = CachedInt(kLinkOutVolume) != 0;
    const bool inOutLink = CachedInt(kLinkInOutVolume) != 0;
    if (index == kInVolumeL || index == kInVolumeR)
    {
        const bool left = index == kInVolumeL;
        const int other = left ? kInVolumeR : kInVolumeL;
        const double oldEdited = left ? oldInL : oldInR;
        const double oldOther = left ? oldInR : oldInL;
        if (inLink) SetDoubleParamAndReadBack(follow(Cached(index), oldEdited, oldOther), other);
        if (inOutLink)
        {
            const int out = left ? kOutVolumeL : kOutVolumeR;
            const int outOther = left ? kOutVolumeR : kOutVolumeL;
            SetDoubleParamAndReadBack(Cached(out) + (oldEdited - Cached(index)), out);
            if (outLink) SetDoubleParamAndReadBack(Cached(outOther) + (oldOther - Cached(other)), outOther);
        }
        return;
    }
    const bool left = index == kOutVolumeL;
    const int other = left ? kOutVolumeR : kOutVolumeL;
    if (outLink)
        SetDoubleParamAndReadBack(follow(Cached(index), left ? oldOutL : oldOutR, left ? oldOutR : oldOutL), other);
}

// ---- Rules ------------------------------------------------------------------------------------------------------

bool PellanV2::ShiftHeld(StripEditorLink::ShiftControl control, int element) const
{
    return EditorOpen() && mEditor->ShiftHeld(control, element);
}

int PellanV2::AutoEnableModuleSwitch(int editedIndex, int onIndex, const ChangeContext& c)
{
    // Only an edit made with the mouse on one of the module's own controls switches it on.
    if (!c.fromEditor || !EditorOpen()) return CachedInt(onIndex);
    if ((editedIndex == -1 || editedIndex == mEditor->ParamUnderMouse()) && CachedInt(onIndex) <= 0)
    {
        SetCached(onIndex, 1);
        SetIntParamAndNotify(onIndex, 1);
        // Inside an edit this joins the edit's step, so a drag's later moves still merge.
        mUndo.PushStep(onIndex, -1);
    }
    return CachedInt(onIndex);
}

void PellanV2::SetModuleSolo(int soloIndex, int value, bool addToGroup)
{
    if (!addToGroup)
        for (int solo : kModuleSolos)
        {
            SetCached(solo, 0);
            SetIntParamAndNotify(solo, 0);
        }
    for (int solo : kModuleSolos)
        if (solo == soloIndex)
        {
            SetCached(solo, value);
            SetIntParamAndNotify(solo, value);
        }
}

void PellanV2::SetSideChainMonitor(int monitorIndex, int value)
{
    for (int monitor : kMonitors)
    {
        SetCached(monitor, monitor == monitorIndex ? value : 0);
        SetIntParamAndNotify(monitor, monitor == monitorIndex ? value : 0);
    }
}

bool PellanV2::AnyModuleSolo() const
{
    for (int solo : kModuleSolos)
        if (CachedInt(solo) == 1) return true;
    return false;
}

bool PellanV2::AnyExternalSideChain() const
{
    for (int source : kScSources)
        if (CachedInt(source) == 1) return true;
    return false;
}

bool PellanV2::IsStereoOutput() const
{
    return CachedInt(kForceMonoMode) < 1 && NOutChansConnected() > 1;
}

void PellanV2::SetDoubleParamAndReadBack(double value, int index)
{
    IParam* param = GetParam(index);
    if (param->Value() != value) SetDoubleParamAndNotify(index, value, false);
    // The member holds what the parameter could take, never a value outside its range.
    SetCached(index, param->Value());
    // A link rule of an editor edit: the value joins the edit's undo step.
    mUndo.PushStep(index, -1);
}

bool PellanV2::LinksFollow(const ChangeContext& c) const
{
    // An undo or redo step holds what the links set with its edit; following again would move values it restores.
    return c.fromEditor && !mUndo.Applying();
}

bool PellanV2::LinkFollows(int family, const ChangeContext& c) const
{
    // A twin written by the link follows nothing back, through no record of the group.
    return LinksFollow(c) && CachedInt(DynParam(family, 0, kDynLink)) != 0 && !mLinkWriting;
}

bool PellanV2::LinkPairChanged(ParamLinkPair& pair, int index)
{
    const auto test = [&](int side, double& previous)
    {
        previous = Cached(side);
        return pair.isDouble ? DoubleParamChanged(side) : IntParamChanged(side);
    };
    if (index == pair.a) return test(pair.a, pair.previousA);
    if (index == pair.b) return test(pair.b, pair.previousB);
    return false;
}

bool PellanV2::LinkPairFollow(ParamLinkPair& pair, int index)
{
    if (index != pair.a && index != pair.b) return false;
    const int source = index;
    const int target = index == pair.a ? pair.b : pair.a;
    const double previous = index == pair.a ? pair.previousA : pair.previousB;
    if (pair.absolute)
    {
        SetCached(target, Cached(source));
        LinkPairWrite(pair, target, Cached(source));
        return true;
    }
    const double moved = Cached(source) - previous + Cached(target);
    const IParam* range = GetParam(target);
    if (moved >= range->GetMin() && moved <= range->GetMax())
    {
        SetCached(target, moved);
        LinkPairWrite(pair, target, moved);
        return true;
    }
    // The partner cannot follow: the edit is refused, and the processing, committed after this, never hears it.
    SetCached(source, previous);
    LinkPairWrite(pair, source, previous);
    return false;
}

void PellanV2::LinkPairWrite(ParamLinkPair& pair, int index, double value)
{
    if (pair.guard) return;
    pair.guard = true;
    IParam* param = GetParam(index);
    if (param->Value() != value)
    {
        param->Set(value);
        NotifyParam(index);
        const bool outer = mLinkWriting;
        mLinkWriting = true;
        OnParamChange(index, kUI, -1);
        mLinkWriting = outer;
    }
    pair.guard = false;
}

// ---- Set and notify ---------------------------------------------------------------------------------------------

void PellanV2::NotifyParam(int index)
{
    // Only the UI thread talks to the host and the controls; from any other thread the idle tick does it.
    if (std::this_thread::get_id() != mUiThread.load(std::memory_order_relaxed))
    {
        mEditorDirty[static_cast<size_t>(index)].store(true);
        if (!OnAudioThread()) mHostDirty[static_cast<size_t>(index)].store(true);
        return;
    }
    const IParam* param = GetParam(index);
    InformHostOfParamChange(index, param->GetNormalized());
    SendParameterValueFromDelegate(index, param->Value(), false);
}

void PellanV2::SetIntParamAndNotify(int index, int value)
{
    IParam* param = GetParam(index);
    if (!param || param->Int() == value) return;
    param->SetNormalized(param->ToNormalized(value));
    NotifyParam(index);
}

void PellanV2::SetDoubleParamAndNotify(int index, double value, bool normalized)
{
    IParam* param = GetParam(index);
    if (!param) return;
    if (normalized ? param->GetNormalized() == value : param->Value() == value) return;
    if (normalized)
        param->SetNormalized(value);
    else
        param->Set(value);
    NotifyParam(index);
}
