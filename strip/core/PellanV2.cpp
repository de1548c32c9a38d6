// Construction, the audio block, resets, state and the idle tick of the channel strip.
#include "strip/core/PellanV2.h"

#include "library/AboutBox.h"
#include "library/HostId.h"
#include "library/IExtSerializer.h"
#include "library/UpdateCheck.h"
#include "strip/core/StripFactoryPresets.h"
#include "strip/core/StripNamedParams.h"
#include "strip/dsp/StripRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <mutex>

using namespace strip;

namespace
{
constexpr const char* kProductName = "PellanV2";
constexpr int kIdDigits = 32;

// 32 lower-case hexadecimal digits as 8-4-4-4-12, from the strip's own generator: the host's std::rand sequence is
// neither drawn from nor reseeded by an instance.
std::string MakeInstanceId()
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int pair = 0; pair < kIdDigits / 2; ++pair)
    {
        if (pair == 4 || pair == 6 || pair == 8 || pair == 10) id += '-';
        id += kHex[StripRandom::Next() & 15];
        id += kHex[StripRandom::Next() & 15];
    }
    return id;
}

const char* const kFixedScaleTexts[] = {"50%",  "75%",  "100%", "125%", "150%", "175%",
                                        "200%", "225%", "250%", "275%", "300%"};
} // namespace

Config PellanV2::MakeConfig()
{
    Config config;
    config.nParams = kNumParams;
    config.nPresets = 1;
    config.channelIO = "1.1-1 2.1-2";
    config.pluginName = config.productName = kProductName;
    config.mfrName = "Corvanel";
    config.vendorVersion = 0x0002070F;
    config.uniqueID = "KR66";
    config.mfrID = "CVNL";
    config.latency = 0;
    config.doesStateChunks = true;
    config.hasUI = true;
    config.width = kWidth;
    config.height = kHeight;
    config.minWidth = kWidth / 2;
    config.minHeight = kHeight / 2;
    config.maxWidth = kWidth * 2;
    config.maxHeight = kHeight * 2;
    config.hostResize = false;
    return config;
}

PellanV2::PellanV2(const InstanceInfo& info)
    : Plugin(info, MakeConfig()), mProcessor(std::make_unique<StripProcessor>()),
      mAudioEqPlan(std::make_unique<StripProcessor::EqPlan>()), mEqPlan(std::make_unique<StripProcessor::EqPlan>()),
      mLinks(MakeLinkFamilies()), mMeterScale(MakeMeterScaleShape()), mScopeStage(std::make_unique<ScopeFrame>()),
      mSpectrumStage(std::make_unique<SpectrumFrame>())
{
    SetHostIdentifier([](const char* name) { return IdentifyHost(name); });
    mInstanceId = MakeInstanceId();
    InstanceRegistry::Get().Add(this);
    try
    {
        mPaths.Init(*this);
        mPresetLists.appendFactory = true;
        mPresetLists.table = StripNamedParams();
        mPresetReader.mIncludeTable = StripNamedParams();
        mPresetReader.mUseIncludeTable = true;
        mPresetReader.mAlternativeNames = {"Pellan"};
        mPresetReader.mUseAlternativeNames = true;
        mPresetReader.mMessages = &mMessages;
        if (mPaths.ReadIniInt("GUI", "HasUI", 1) == 0) SetHasUI(false);
        // Every construction restarts the strip's generator from the processor clock, after the id is drawn.
        StripRandom::Seed(static_cast<std::uint64_t>(std::clock()));

        InitDefaults();
        InitParameters(*this);
        MakeFactoryPresets(*this, mPresetLists);
        mFixedGuiScale.InitEnum("Fixed GUI Scale", 2, 11);
        for (int i = 0; i < 11; ++i) mFixedGuiScale.SetDisplayText(i, kFixedScaleTexts[i]);
        mPrivateParamBase = kActionFixedGuiScale;

        // The processing is prepared at the first reset, for the format the host sets up: preparing it here for
        // a guessed one would only be thrown away.
        mProcessorView.store(mProcessor.get());
        mUndo.SetOwner(this, CMUndoRedo::kLargestCapacity);
        if (mPresetReader.LoadDefaultPreset(*this, mPaths.PresetPath())) OnParamReset(kReset);
        mCached[kGuiScale].store(ParamValue(kGuiScale));
        mBuilt.store(true);
    }
    catch (...)
    {
        InstanceRegistry::Get().Remove(this);
        throw;
    }
}

PellanV2::~PellanV2()
{
    InstanceRegistry::Get().Remove(this);
}

void PellanV2::InitDefaults()
{
    for (const ParamDef& def : ParamDefs())
    {
        mCached[static_cast<size_t>(def.index)].store(def.defaultValue);
        StoreSetting(mSettings, def.index, def.defaultValue);
    }
}

std::unique_ptr<Plugin> MakePlug(const InstanceInfo& info)
{
    static std::mutex factoryLock;
    std::lock_guard lock(factoryLock);
    return std::make_unique<PellanV2>(info);
}

// ---- Audio ------------------------------------------------------------------------------------------------------

void PellanV2::ProcessBlock(sample** inputs, sample** outputs, int nFrames)
{
    mAudioThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    mBlocks.store(mBlocks.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    std::lock_guard lock(mLock);
    if (!mPrepared)
    {
        // Hosts reset before they process; until then, silence.
        for (int c = 0; c < NOutChansConnected(); ++c) std::fill_n(outputs[c], nFrames, 0.0);
        return;
    }
    const ITimeInfo& time = GetTimeInfo();
    TransportInfo transport;
    transport.tempo = time.tempo;
    transport.numerator = time.numerator;
    transport.denominator = time.denominator;
    transport.samplePosition = time.samplePos;
    transport.loopStartQn = time.cycleStart;
    transport.loopEndQn = time.cycleEnd;
    transport.running = time.transportIsRunning;
    transport.hostBypass = GetBypassed();
    const int nSide = NSideChainChansConnected();
    mProcessor->ProcessBlock(mSettings, inputs, NInChansConnected(),
                             nSide > 0 ? inputs + MaxNChannels(ERoute::kInput) : nullptr, nSide, outputs,
                             NOutChansConnected(), nFrames, transport);
    if (mProcessor->TakeUiRefresh()) mUIRefresh.store(true, std::memory_order_relaxed);
    // Whatever the host and whether an editor ever opened: the wrapper hands the change over from here.
    mLatencyReport.ReportIfChanged(*this);
}

bool PellanV2::OnAudioThread() const
{
    return mAudioThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void PellanV2::OnReset()
{
    // A restart of the transport leaves filters, meters and delay lines as they are; a new format rebuilds.
    if (GetSampleRate() != mPreparedRate || GetBlockSize() != mPreparedBlock || mRebuildPending.load())
        RebuildProcessor();
    else
    {
        // A rebuild the service thread has begun finishes first, so that the latency read below is the new one.
        const std::lock_guard waiting(mRebuildLock);
    }
    const int latency = mLatencyReport.mLatencyToReport.load();
    if (latency != GetLatency()) IExtPDCHandler::ApplyLatency(*this, latency);
}

void PellanV2::RebuildProcessor()
{
    std::lock_guard rebuilding(mRebuildLock);
    // Cleared first: a change that comes while this rebuild runs asks for the next one.
    mRebuildPending.store(false);
    if (!mPrepared)
    {
        // Nothing runs on the first processor yet: it is prepared where it stands.
        std::lock_guard lock(mLock);
        mPreparedRate = GetSampleRate();
        mPreparedBlock = GetBlockSize();
        mLatencyReport.mLatencyToReport.store(mProcessor->ResetDsp(mSettings, mPreparedRate, mPreparedBlock));
        mProcessor->SetRouting(mRouting.Get());
        mPrepared = true;
        return;
    }
    // Prepared outside the lock from a copy of the settings; the swap is all the lock covers. A change committed in
    // between is taken over by preparing again from a new copy; only after kRebuildTries such changes does the
    // last set-up run under the lock (the fresh processor's buffers are sized by then).
    constexpr int kRebuildTries = 4;
    const double rate = GetSampleRate();
    const int block = GetBlockSize();
    auto fresh = std::make_unique<StripProcessor>();
    std::unique_lock lock(mLock, std::defer_lock);
    for (int attempt = 1;; ++attempt)
    {
        lock.lock();
        const StripSettings settings = mSettings;
        const std::uint64_t generation = mSettingsGeneration;
        lock.unlock();
        fresh->ResetDsp(settings, rate, block);
        lock.lock();
        if (generation == mSettingsGeneration) break;
        if (attempt == kRebuildTries)
        {
            fresh->ResetDsp(mSettings, rate, block);
            break;
        }
        lock.unlock();
    }
    {
        // Still held from the last attempt.
        std::lock_guard held(mLock, std::adopt_lock);
        lock.release();
        fresh->SetRouting(mProcessor->Routing().Get());
        std::swap(fresh, mProcessor);
        ++mProcessorSwaps;
        mProcessorView.store(mProcessor.get(), std::memory_order_release);
        mPreparedRate = rate;
        mPreparedBlock = block;
        mLatencyReport.mLatencyToReport.store(mProcessor->Latency());
    }
    // The new delay is handed over at once; the wrapper tells the host at a moment it accepts.
    mLatencyReport.ReportIfChanged(*this);
    // An open editor may still be reading the replaced processor's published values: it goes at the next tick.
    if (mUIOpen.load())
    {
        std::lock_guard retired(mRetiredLock);
        std::swap(mRetired, fresh);
    }
}

void PellanV2::ServeDeferred()
{
    // Callers are never inside a host's process call, whatever thread they are on. Before the first reset the
    // reset itself prepares the processing.
    if (mRebuildPending.load() && mPrepared.load()) RebuildProcessor();
}

StripSettings PellanV2::SettingsSnapshot() const
{
    std::lock_guard lock(mLock);
    return mSettings;
}

// ---- State ------------------------------------------------------------------------------------------------------

bool PellanV2::SerializeState(IByteChunk& chunk) const
{
    // What is saved is what will be heard: a deferred rebuild is made first.
    const_cast<PellanV2*>(this)->ServeDeferred();
    return IExtSerializer::SerializeStateChunk(*this, chunk);
}

int PellanV2::UnserializeState(const IByteChunk& chunk, int startPos)
{
    const int end =
        IExtSerializer::UnserializeStateChunk(*this, chunk, startPos, mPresetLists.restrictRestore, mPresetLists.table);
    ServeDeferred();
    return end;
}

bool PellanV2::LoadPresetFile(const char* path)
{
    std::string name;
    const bool loaded = mPresetReader._LoadPresetXML(*this, path ? path : "", name, false, false);
    ServeDeferred();
    return loaded;
}

// ---- Editor and idle --------------------------------------------------------------------------------------------

void PellanV2::OnUIOpen()
{
    mUiThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    Plugin::OnUIOpen();
    {
        // Changes made while it was closed left the curve to the next block, which may not come.
        std::lock_guard lock(mLock);
        if (mPrepared) mProcessor->PublishEqResponse(mSettings);
        mCurveStale.store(false, std::memory_order_relaxed);
    }
    mUIOpen.store(true);
}

void PellanV2::OnUIClose()
{
    mUIOpen.store(false);
    mEditor = nullptr;
    // What still waits for this instance is delivered now that its own tick stops.
    InstanceRegistry::Get().ServeClosed();
}

bool PellanV2::EditorOpen() const
{
    return mUIOpen.load(std::memory_order_relaxed) && GetUI() && mEditor;
}

void PellanV2::ApplyMessage(int parameter, double value)
{
    IParam* param = GetParam(parameter);
    if (!param) return;
    if (param->Value() != value)
    {
        param->Set(value);
        // The host and the controls hear at this instance's next idle tick: the registry's lock is held here.
        mHostDirty[static_cast<size_t>(parameter)].store(true);
        mEditorDirty[static_cast<size_t>(parameter)].store(true);
    }
    OnParamChange(parameter, kReset, -1);
}

void PellanV2::OnIdle()
{
    mUiThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    const std::uint64_t blocks = mBlocks.load(std::memory_order_relaxed);
    mAudioRunning.store(blocks != mBlocksAtTick, std::memory_order_relaxed);
    if (blocks == mBlocksAtTick && mUIOpen.load() && mCurveStale.exchange(false, std::memory_order_relaxed))
    {
        // Audio stopped before a block showed the last designs to the curve.
        std::lock_guard lock(mLock);
        if (mPrepared) mProcessor->PublishEqResponse(mSettings);
    }
    mBlocksAtTick = blocks;
    ServeDeferred();
    std::unique_ptr<StripProcessor> retired;
    {
        std::lock_guard lock(mRetiredLock);
        retired = std::move(mRetired);
    }
    retired.reset();
    mLatencyReport.ReportIfChanged(*this);
    InstanceRegistry::Get().PopAndApply(this, -1);
    InstanceRegistry::Get().ServeClosed();
    for (int i = 0; i < kNumParams; ++i)
        if (mHostDirty[static_cast<size_t>(i)].load() && mHostDirty[static_cast<size_t>(i)].exchange(false))
            InformHostOfParamChange(i, GetParam(i)->GetNormalized());

    if (!EditorOpen()) return;
    StripEditorLink& editor = *mEditor;

    for (int i = 0; i < kNumParams; ++i)
        if (mEditorDirty[static_cast<size_t>(i)].load() && mEditorDirty[static_cast<size_t>(i)].exchange(false))
            SendParameterValueFromDelegate(i, GetParam(i)->GetNormalized(), true);
    if (mResizePending.load() && !editor.IsMenuOpen())
    {
        mResizePending.store(false);
        GetUI()->SetScale(static_cast<float>(Cached(kGuiScale)));
    }
    UpdateCheckFlags& flags = ProcessUpdateFlags();
    // The update indicator follows a check's result on this tick.
    if (CachedInt(kOnlineUpdateCheck) >= 1 && flags.ClaimAutomaticCheck())
    {
        flags.updateAvailable.store(CheckOnlineVersion(kProductName, kVersionText) == kUpdateAvailable);
        mUIRefresh.store(true);
    }
    if (mInfoBoxRequest)
    {
        mInfoBoxRequest = false;
        ShowAboutBox(*this, mMessages);
    }
    if (mUpdateCheckRequest)
    {
        mUpdateCheckRequest = false;
        flags.updateAvailable.store(ShowUpdateCheckResult(mMessages, kProductName, kVersionText));
        mUIRefresh.store(true);
    }
    std::string title, text;
    if (mMessages.TakeMessage(title, text)) editor.ShowMessage(title, text);
    if (mPageLogicPending.exchange(false)) editor.UpdateControlVisibility();
    if (mSlotIndicatorsPending.exchange(false)) editor.RefreshRoutingSlotIndicators();
    if (mUIRefresh.exchange(false))
    {
        editor.ShowStatus(Processor().Silent(), mUndo.Count() >= 1 && mUndo.Position() >= 1,
                          mUndo.Count() >= 1 && mUndo.Position() != mUndo.Count(), flags.updateAvailable.load());
        editor.UpdateMeterDisplay();
    }
    HandOverDisplays();
}

void PellanV2::HandOverDisplays()
{
    DisplayFeeds& feeds = mProcessorView.load(std::memory_order_acquire)->Feeds();
    switch (CachedInt(kDisplayConfiguration))
    {
    case DisplayFeeds::kOscilloscope:
        if (CachedInt(kScopePause) != 0) return;
        while (feeds.ScopeQueue().Pop(*mScopeStage))
            SendControlMsgFromDelegate(mScopeStage->ctrlTag, 0, sizeof(ScopeFrame), mScopeStage.get());
        break;
    case DisplayFeeds::kSpectrum:
        if (CachedInt(kSpectrumPause) != 0) return;
        while (feeds.SpectrumQueue().Pop(*mSpectrumStage))
            SendControlMsgFromDelegate(mSpectrumStage->ctrlTag, 0, sizeof(SpectrumFrame), mSpectrumStage.get());
        break;
    case DisplayFeeds::kPeakLevel:
        if (CachedInt(kPeakPause) != 0) return;
        while (feeds.PeakQueue().Pop(mPeakStage))
            SendControlMsgFromDelegate(mPeakStage.ctrlTag, 0, sizeof(PeakLevelPoint), &mPeakStage);
        break;
    default:
        break;
    }
}

double PellanV2::GainReductionDb() const
{
    const double left = Processor().FollowerOutput(StripProcessor::kTotalLeft);
    const double right = Processor().FollowerOutput(StripProcessor::kTotalRight);
    const double m = left > right ? left : right;
    constexpr double kSilence = 6.309e-8;
    if (std::fabs(1.0 - m) <= kSilence) return -144.0;
    return std::log(std::fabs(1.0 - m)) * 8.685889638065037;
}

float PellanV2::EqResponseCallback(float frequency, float rate, int mode)
{
    return static_cast<float>(mProcessorView.load(std::memory_order_acquire)
                                  ->EqResponseCallback(frequency, rate, mode, CachedInt(EqParam(0, kEqPlacement)),
                                                       CachedInt(EqParam(1, kEqPlacement)),
                                                       OversamplingFactor(CachedInt(kOversampling))));
}
