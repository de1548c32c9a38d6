// Construction, reset, the audio block and the saved state of the needle meter.
#include "meter/Ostrelnogpu.h"

#include "framework/graphics/EditorFactory.h"
#include "framework/graphics/IGraphics.h"
#include "library/TextEncoding.h"

#include <cmath>

using namespace meter;

namespace
{

Config MeterConfig()
{
    Config c;
    c.nParams = kNumParams;
    c.nPresets = 1;
    c.channelIO = "1-1 2-2";
    c.pluginName = Ostrelnogpu::kName;
    c.productName = Ostrelnogpu::kName;
    c.mfrName = "Corvanel";
    c.vendorVersion = Ostrelnogpu::kVendorVersion;
    c.uniqueID = "KR73";
    c.mfrID = "CVNL";
    c.latency = 0;
    c.doesStateChunks = true;
    c.hasUI = true;
    c.width = Ostrelnogpu::kEditorWidth;
    c.height = Ostrelnogpu::kEditorHeight;
    c.minWidth = Ostrelnogpu::kEditorWidth / 2;
    c.maxWidth = Ostrelnogpu::kEditorWidth * 2;
    c.minHeight = Ostrelnogpu::kEditorHeight / 2;
    c.maxHeight = Ostrelnogpu::kEditorHeight * 2;
    c.hostResize = false;
    return c;
}

// The PPM lamp lights 8 dB above the reference: mark 6 of the scale.
constexpr double kPpmLampOffsetDb = 8.0;

} // namespace

Ostrelnogpu::Ostrelnogpu(const InstanceInfo& info) : Plugin(info, MeterConfig())
{
    mPresetLists.scratch.name = "empty";
    IMPlugPaths::Init(*this);
    mPresetLists.appendFactory = true;
    mPresetLists.table = kMeterNamedParams;
    mIncludeTable = kMeterNamedParams;
    mUseIncludeTable = true;
    mMessages = this;
    SetHasUI(ReadIniInt("GUI", "HasUI", 1) != 0);

    mSampleRate = GetSampleRate();
    mBlockSize = GetBlockSize();
    InitDefaults();
    InitParameters();

    mPath.Prepare(mSampleRate);
    SetupTiming();

    // A default preset is applied as a whole, so every member and the meters follow it.
    if (LoadDefaultPreset(*this, PresetPath())) OnParamReset(kPresetRecall);
    mGuiScale = GetParam(kGuiScale)->Value();
    SetMember(kGuiLayout, GetParam(kGuiLayout)->Int());
    mLayoutWidth = GetLayout() == Layout::Single ? 0.5f : 1.0f;
    mConfig.width = EditorWidth();
    AttachEditor(
        *this, [this](IEditorDelegate& delegate) { return MakeGraphics(delegate); },
        [this](IGraphics* graphics) { Layout(graphics); });
}

Ostrelnogpu::~Ostrelnogpu() = default;

void Ostrelnogpu::InitDefaults()
{
    for (const ParamRow& row : MeterParamRows()) SetMember(row.index, row.defaultValue);
    SetTrackLabel(kDefaultTrackLabel);
}

void Ostrelnogpu::InitParameters()
{
    for (const ParamRow& row : MeterParamRows())
    {
        InitParam(*GetParam(row.index), row);
        GetParam(row.index)->SetDefault(Member(row.index));
    }
    // The framework keeps values inside their range; the member starts from the value the parameter holds.
    for (const ParamRow& row : MeterParamRows()) SetMember(row.index, GetParam(row.index)->Value());
    MakeFactoryPresets();
    mFirstExtraAction = kActionFixedScale;
    auto fixedScale = std::make_unique<IParam>();
    InitParam(*fixedScale, FixedGuiScaleRow());
    mExtraParams.push_back(std::move(fixedScale));
}

int Ostrelnogpu::MakeFactoryPresets()
{
    FillXMLPresetFromNamedParams(*this, mPresetLists.scratch, "Init", {});
    MakeXMLPresetFromNamedParams(*this, mPresetLists, "Init", {});
    if (mPresetLists.appendFactory) CopyPresetToSlot(*this, mPresetLists.scratch, 0);
    for (const FactoryPreset& p : FactoryPresets().subspan(1))
    {
        MakeXMLPresetFromNamedParams(*this, mPresetLists, p.name,
                                     {{kMeterMode, static_cast<double>(static_cast<int>(p.mode))},
                                      {kPreGainLeft, 0.0},
                                      {kPreGainRight, 0.0},
                                      {kProcessingMode, 0.0},
                                      {kProcessingMode1, 0.0},
                                      {kRefLevelPeak, 0.0},
                                      {kRefLevelEbu, -23.0},
                                      {kRefLevelRms, p.refLevelRms},
                                      {kRefLevelVu, -18.0},
                                      {kRefLevelPpm, -18.0},
                                      {kDelay, 0.0}});
    }
    return static_cast<int>(mPresetLists.factory.size());
}

IParam* Ostrelnogpu::ExtraParam(int actionIdx)
{
    const int k = actionIdx - mFirstExtraAction;
    return mFirstExtraAction >= 0 && k >= 0 && k < static_cast<int>(mExtraParams.size()) ? mExtraParams[k].get()
                                                                                         : nullptr;
}

std::string Ostrelnogpu::GetTrackLabel() const
{
    std::lock_guard guard(mLabelMutex);
    return mTrackLabel;
}

void Ostrelnogpu::SetTrackLabel(std::string_view label)
{
    // Text that is not UTF-8 is read as the older code page, so the label always draws.
    std::string text = CutUtf8(ToUtf8(label), kMaxTrackLabelBytes);
    std::lock_guard guard(mLabelMutex);
    mTrackLabel = std::move(text);
}

// ---- Audio

void Ostrelnogpu::OnReset()
{
    const double rate = GetSampleRate();
    const int block = GetBlockSize();
    // A NaN on either side counts as a change; a rate that is not a positive number sets nothing up.
    if (rate == mSampleRate && block == mBlockSize) return;
    if (!(rate > 0.0)) return;
    // Never during a block, so the buffers may grow here, before the lock.
    if (rate > mPath.Channel(0).PreparedSampleRate()) mPath.Prepare(rate);
    std::lock_guard guard(mLock);
    mSampleRate = rate;
    mBlockSize = block;
    SetupTiming();
}

void Ostrelnogpu::SetupTiming()
{
    std::lock_guard guard(mLock);
    mPath.SetupTiming(mSampleRate, kFrameRate, Mode(), Member(kDelay), Member(kNeedleHoldTime));
}

void Ostrelnogpu::SetupMeters()
{
    std::lock_guard guard(mLock);
    mPath.SetupMeters(Mode(), Member(kDelay), Member(kNeedleHoldTime));
}

void Ostrelnogpu::ResetMeters()
{
    {
        std::lock_guard guard(mLock);
        mPath.ResetMeters();
    }
    mHeldMax[0] = kSilenceDb;
    mHeldMax[1] = kSilenceDb;
}

MeterSignalPath::Settings Ostrelnogpu::BlockSettings() const
{
    MeterSignalPath::Settings s;
    s.layout = GetLayout() == Layout::Single ? Layout::Single : Layout::Dual;
    s.mode = Mode();
    s.processingMode = MemberInt(kProcessingMode);
    s.midSide = MemberInt(kProcessingMode1) == 1;
    s.leftGain = DbToGain(Member(kPreGainLeft));
    s.rightGain = DbToGain(Member(kPreGainRight));
    s.reference = DbToGain(ReferenceDb() + (s.mode == MeterMode::Ppm ? kPpmLampOffsetDb : 0.0));
    s.overloadLevel = DbToGain(Member(kOlLedLevel));
    s.ledMode = MemberInt(kOlLedMode) == 1 ? OlLedMode::DigitalPeak : OlLedMode::MeterZero;
    return s;
}

void Ostrelnogpu::ProcessBlock(sample** inputs, sample** outputs, int nFrames)
{
    std::lock_guard guard(mLock);
    const int nIn = std::min(NInChansConnected(), 2);
    const int nOut = std::min(NOutChansConnected(), 2);
    if (mPath.Process(inputs, outputs, nFrames, nIn, nOut, BlockSettings()))
        mDisplayTick.store(true, std::memory_order_release);
}

// ---- Display

DisplayFrame Ostrelnogpu::UpdateMeterDisplay()
{
    DisplayInputs in;
    in.mode = Mode();
    in.referenceDb = ReferenceDb();
    in.redNeedle = static_cast<RedNeedleMode>(MemberInt(kRedNeedleMode));
    in.layout = GetLayout();
    DisplayFrame frame = ComputeDisplay(mPath, in);
    mHeldMax[0] = frame.heldMaxDb[0];
    mHeldMax[1] = frame.heldMaxDb[1];
    return frame;
}

// ---- State

bool Ostrelnogpu::SerializeState(IByteChunk& chunk) const
{
    return SerializeStateChunkWithLabel(*this, chunk, GetTrackLabel());
}

int Ostrelnogpu::UnserializeState(const IByteChunk& chunk, int startPos)
{
    std::string label = GetTrackLabel();
    const int end =
        UnserializeStateChunkWithLabel(*this, chunk, startPos, label, mPresetLists.restrictRestore, mPresetLists.table);
    if (end >= 0) SetTrackLabel(label);
    return end;
}
