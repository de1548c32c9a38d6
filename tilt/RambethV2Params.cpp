// The tilt equaliser's parameters, its factory preset and the handler of parameter changes and editor commands.
#include "framework/plugin/ParamRow.h"
#include "tilt/RambethV2.h"

#include <array>
#include <mutex>

namespace
{
// "Fixed GUI Scale" entries: 50 % to 300 % in steps of 25 %.
constexpr std::array<double, 11> kFixedScales = {0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 2.75, 3.0};
constexpr int kFixedScaleDefault = 2; // "100%"

bool IsProcessingParam(int paramIdx)
{
    return paramIdx >= tilt::kByPass && paramIdx <= tilt::kDAMode && paramIdx != tilt::kToggleTooltips;
}

// The cached setting of one processing parameter; enumerations and switches truncate to whole numbers.
void Store(TiltSettings& s, int paramIdx, double value)
{
    const auto whole = static_cast<std::int32_t>(value);
    switch (paramIdx)
    {
    case tilt::kByPass:
        s.bypass = whole != 0;
        break;
    case tilt::kQuality:
        s.quality = whole;
        break;
    case tilt::kSlope:
        s.slope = value;
        break;
    case tilt::kCFrequency:
        s.centreFrequency = value;
        break;
    case tilt::kCProtection:
        s.clipProtection = whole != 0;
        break;
    case tilt::kAutoGain:
        s.unitGain = whole != 0;
        break;
    case tilt::kLimitFreq:
        s.limitSpectrum = whole != 0;
        break;
    case tilt::kChanMode:
        s.channelMode = whole;
        break;
    case tilt::kChanMonitor:
        s.monitorMode = whole;
        break;
    case tilt::kMix:
        s.mix = value;
        break;
    case tilt::kGain:
        s.gain = value;
        break;
    case tilt::kDAMode:
        s.filterMode = whole;
        break;
    default:
        break;
    }
}
} // namespace

void RambethV2::InitParameters()
{
    for (const ParamRow& row : tilt::kParamRows) InitParam(*GetParam(row.index), row);

    auto fixedScale = std::make_unique<IParam>();
    fixedScale->InitEnum("Fixed GUI Scale", kFixedScaleDefault, static_cast<int>(std::size(kFixedScaleTexts)));
    for (std::size_t i = 0; i < std::size(kFixedScaleTexts); ++i)
        fixedScale->SetDisplayText(static_cast<double>(i), kFixedScaleTexts[i]);
    mExtraParams.push_back(std::move(fixedScale));

    // "Init" holds every default: the factory list's one entry, and the plug-in's preset slot.
    FillXMLPresetFromNamedParams(*this, mPresetLists.scratch, "Init", {});
    MakeXMLPresetFromNamedParams(*this, mPresetLists, "Init", {});
    CopyPresetToSlot(*this, mPresetLists.scratch, 0);
}

bool RambethV2::DesignAhead(int paramIdx, double value)
{
    std::optional<TiltKernelRequest> request;
    {
        std::lock_guard lock(mLock);
        TiltSettings next = mSettings;
        Store(next, paramIdx, value);
        request = mPath.kernelRequest(next);
        if (!request || request == mPath.kernelRequest(mSettings)) return false; // the kernels stay as they are
    }
    // Outside the plug-in lock, so that blocks run on meanwhile. A change that overtakes this one on another
    // thread leaves the path wanting other kernels, and it designs them itself. The designer is made at the first
    // edit, so that an instance never edited in its editor does without it.
    if (!mDesigner.prepared())
    {
        mDesigner.prepare(true);
        mDesigned.allocate(TiltKernelDesigner::kMaxBlockLength, true);
    }
    mDesigner.design(*request, mDesigned);
    return true;
}

void RambethV2::OnParamChange(int paramIdx, EParamSource source, int /*sampleOffset*/)
{
    if (source > kUI) return;
    const IParam* param = GetParam(paramIdx);
    if (source == kHost && param && !param->GetCanAutomate()) return;

    if (param && IsProcessingParam(paramIdx))
    {
        std::unique_lock<std::mutex> design;
        bool designed = false;
        if (source == kUI)
        {
            design = std::unique_lock(mDesignLock);
            designed = DesignAhead(paramIdx, param->Value());
        }
        std::lock_guard lock(mLock);
        const std::int32_t oldMode = mSettings.filterMode;
        Store(mSettings, paramIdx, param->Value());
        mPath.setSettings(mSettings);
        if (designed) mPath.offerKernels(mDesigned);
        mPathLatency = mPath.latency();
        if (mSettings.filterMode != oldMode) mControlStatesPending = true;
    }
    else if (param)
    {
        const double value = param->Value();
        switch (paramIdx)
        {
        case tilt::kGuiScale:
            if (value != mGuiScale) RequestResize(value);
            break;
        case tilt::kToggleTooltips:
            if (static_cast<int>(value) != mTooltips)
            {
                mTooltips = static_cast<int>(value);
                mControlStatesPending = true;
            }
            break;
        case tilt::kOnlineUpdateCheck:
            mOnlineUpdateCheck = static_cast<int>(value);
            break;
        default:
            break;
        }
    }
    else
    {
        const double minScale = GetParam(tilt::kGuiScale)->GetMin();
        switch (paramIdx)
        {
        case kActionAbout:
            if (mEditor) mInfoRequest = true;
            break;
        case kActionUpdateNow:
            if (mEditor) mUpdateCheckRequest = true;
            break;
        case kActionSaveDefault:
            // A failure reaches the user through the message box.
            if (mEditor && !PresetPath().empty()) SaveDefaultPreset(*this, PresetPath());
            break;
        case kActionScaleFromEditor:
            if (mEditor)
            {
                mGuiScale = mEditor->DrawScale();
                SetGuiScaleParam(mGuiScale);
            }
            break;
        case kActionScaleReset:
            RequestResize(GetParam(tilt::kGuiScale)->GetDefault());
            SetGuiScaleParam(mGuiScale);
            break;
        case kActionScaleMin:
            RequestResize(minScale);
            SetGuiScaleParam(mGuiScale);
            break;
        case kActionFixedScale:
        {
            const int n = static_cast<int>(GetExtraParam(0)->Value());
            const bool listed = n >= 0 && n < static_cast<int>(kFixedScales.size());
            RequestResize(listed ? kFixedScales[static_cast<std::size_t>(n)] : GetParam(tilt::kGuiScale)->GetDefault());
            SetGuiScaleParam(mGuiScale);
            break;
        }
        default:
            break;
        }
    }

    // Editor work waits for the idle handler unless the change came from the editor itself.
    if (source == kUI && mControlStatesPending.exchange(false)) UpdateControlStates();
    LatencyTail();
}

void RambethV2::RequestResize(double scale)
{
    mGuiScale = scale;
    mResizePending = true;
}

void RambethV2::SetGuiScaleParam(double scale)
{
    IParam* param = GetParam(tilt::kGuiScale);
    if (param->Value() == scale) return;
    SetParameterValueAndNotify(tilt::kGuiScale, param->ToNormalized(scale));
}

void RambethV2::UpdateControlStates()
{
    if (!mEditor || !mLayoutComplete) return;
    mEditor->EnableTooltips(mTooltips > 0);
    const std::int32_t mode = Settings().filterMode;
    const bool blockPath = mode == kFilterLinearPhase || mode == kFilterMinimumPhase;
    for (int paramIdx : {tilt::kQuality, tilt::kAutoGain, tilt::kLimitFreq})
        mEditor->SetParamControlsDisabled(paramIdx, !blockPath);
}
