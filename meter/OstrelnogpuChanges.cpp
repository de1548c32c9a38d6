// The meter's parameter-change handler: members, meter set-up, the gain link, gain matching and editor commands.
#include "library/AboutBox.h"
#include "library/UpdateCheck.h"
#include "meter/Ostrelnogpu.h"

#include <algorithm>

using namespace meter;

void Ostrelnogpu::OnParamChange(int paramIdx, EParamSource source, int /*sampleOffset*/)
{
    if (source > kUI) return;
    if (paramIdx >= kNumParams)
    {
        OnAction(paramIdx);
        return;
    }
    IParam* param = GetParam(paramIdx);
    if (!param) return;
    if (source == kHost && !param->GetCanAutomate()) return;

    const double value = param->GetStepped() ? static_cast<double>(param->Int()) : param->Value();
    switch (paramIdx)
    {
    case kGuiScale:
        if (Changed(paramIdx, value))
        {
            SetMember(paramIdx, value);
            mGuiScale = value;
            mResizePending = true;
        }
        break;
    case kToggleTooltips:
        if (Changed(paramIdx, value))
        {
            SetMember(paramIdx, value);
            RequestLayout(source);
        }
        break;
    case kGuiLayout:
        if (Changed(paramIdx, value))
        {
            SetMember(paramIdx, value);
            mLayoutWidth = value == 0 ? 0.5f : 1.0f;
            mResizePending = true;
            RequestLayout(source);
        }
        break;
    case kMeterMode:
        if (Changed(paramIdx, value))
        {
            SetMember(paramIdx, value);
            SetupMeters();
            RequestLayout(source);
            ResetMeters();
        }
        break;
    case kButtonOnOff:
    case kReadoutOnOff:
    case kTheme:
    case kRedNeedleMode:
        if (Changed(paramIdx, value))
        {
            SetMember(paramIdx, value);
            RequestLayout(source);
        }
        break;
    case kPreGainLeft:
    case kPreGainRight:
        OnPreGainChange(paramIdx, source);
        break;
    case kProcessingMode:
    case kProcessingMode1:
        if (Changed(paramIdx, value))
        {
            SetMember(paramIdx, value);
            ResetMeters();
        }
        break;
    case meter::kReset:
        if (Changed(paramIdx, value))
        {
            SetMember(paramIdx, value);
            if (value == 1) ResetMeters();
        }
        break;
    case kDelay:
        if (Changed(paramIdx, value))
        {
            SetMember(paramIdx, value);
            SetupMeters();
            ResetMeters();
        }
        break;
    case kFps:
        break;
    case kGainMatch:
        if (Changed(paramIdx, value))
        {
            SetMember(paramIdx, value);
            if (value != 1) break;
            // Automation arrives on the audio thread and a restore on a host thread, from which the host must not be
            // told of the new pre-gains: the idle tick matches instead.
            if (source != kUI)
                mGainMatchRequest = true;
            else
                GainMatch();
        }
        break;
    case kShowConfigPage:
        SetMember(paramIdx, value);
        RequestLayout(source);
        break;
    case kNeedleHoldTime:
    {
        SetMember(paramIdx, value);
        std::lock_guard guard(mLock);
        mPath.SetupNeedleHold(value);
        break;
    }
    default: // reference levels, "Gain Link", "Online Update Check", "OL LED mode", "OL LED level"
        SetMember(paramIdx, value);
        break;
    }
}

void Ostrelnogpu::OnPreGainChange(int paramIdx, EParamSource source)
{
    const int partner = paramIdx == kPreGainLeft ? kPreGainRight : kPreGainLeft;
    const double old = Member(paramIdx);
    const double oldPartner = Member(partner);
    const bool linked = source == kUI && MemberInt(kGainLink) == 1 && GetLayout() == Layout::Dual;
    // Ctrl on a linked knob returns both to their defaults.
    const bool ctrl = linked && ControlHasCtrlModifier(paramIdx);
    if (ctrl) SetParamAndCache(GetParam(partner)->GetDefault(), partner);

    const double value = GetParam(paramIdx)->Value();
    if (value == old) return;
    SetMember(paramIdx, value);
    if (!linked || ctrl) return;
    // The partner keeps its distance; when that would leave its range it stays and the distance changes.
    const double target = value - (old - oldPartner);
    if (IsInParamRange(target, partner)) SetParamAndCache(target, partner);
}

void Ostrelnogpu::GainMatch()
{
    if (GetLayout() == Layout::Single)
    {
        if (mHeldMax[0] > kSilenceDb)
        {
            const double t = mHeldMax[0];
            mHeldMax[0] = kSilenceDb;
            SetParamAndNotify(kPreGainLeft, Member(kPreGainLeft) - t, false);
            SetMember(kPreGainLeft, GetParam(kPreGainLeft)->Value());
        }
    }
    else
    {
        const double loudest = std::max(mHeldMax[0].load(), mHeldMax[1].load());
        if (loudest > kSilenceDb)
        {
            // Both pre-gains take the same value, from the right one.
            const double x = Member(kPreGainRight) - loudest;
            mHeldMax[0] = kSilenceDb;
            mHeldMax[1] = kSilenceDb;
            SetParamAndNotify(kPreGainLeft, x, false);
            SetMember(kPreGainLeft, GetParam(kPreGainLeft)->Value());
            SetParamAndNotify(kPreGainRight, x, false);
            SetMember(kPreGainRight, GetParam(kPreGainRight)->Value());
        }
    }
    ResetMeters();
}

void Ostrelnogpu::SetParamAndCache(double value, int paramIdx)
{
    IParam* param = GetParam(paramIdx);
    if (!param) return;
    if (param->Value() != value) SetParameterValueAndNotify(paramIdx, param->ToNormalized(value));
    SetMember(paramIdx, param->Value());
}

void Ostrelnogpu::SetParamAndNotify(int paramIdx, double value, bool normalized)
{
    IParam* param = GetParam(paramIdx);
    if (!param) return;
    if (normalized ? param->GetNormalized() == value : param->Value() == value) return;
    SetParameterValueAndNotify(paramIdx, normalized ? value : param->ToNormalized(value));
}

bool Ostrelnogpu::IsInParamRange(double value, int paramIdx) const
{
    const IParam* param = GetParam(paramIdx);
    return param && value >= param->GetMin() && value <= param->GetMax();
}

void Ostrelnogpu::SetGuiScale(double scale, bool resize)
{
    mGuiScale = scale;
    SetParamAndNotify(kGuiScale, scale, false);
    SetMember(kGuiScale, GetParam(kGuiScale)->Value());
    if (resize) mResizePending = true;
}

void Ostrelnogpu::OnAction(int actionIdx)
{
    const bool editor = GetUI() != nullptr;
    const IParam& scale = *GetParam(kGuiScale);
    switch (actionIdx)
    {
    case kActionAbout:
        if (editor) mInfoRequest = true;
        break;
    case kActionCheckUpdate:
        if (editor) mUpdateRequest = true;
        break;
    case kActionLoadPreset:
    case kActionSavePreset:
    case kActionSaveDefaultPreset:
    case kActionRescanPresets:
    case kActionTrackLabel:
    case kActionScaleFromEditor:
        if (editor) OnEditorAction(actionIdx);
        break;
    case kActionResetScale:
        SetGuiScale(1.0, true);
        break;
    case kActionMinScale:
        SetGuiScale(scale.GetMin(), true);
        break;
    case kActionFixedScale:
    {
        const IParam* fixed = ExtraParam(actionIdx);
        const int c = fixed ? fixed->Int() : -1;
        double s = scale.GetDefault();
        if (c == 0)
            s = scale.GetMin();
        else if (c >= 1 && c <= kFixedGuiScaleCount - 2)
            s = 0.5 + 0.25 * c;
        else if (c == kFixedGuiScaleCount - 1)
            s = scale.GetMax();
        SetGuiScale(s, true);
        break;
    }
    default: // 27 and the click area carry no command
        break;
    }
}

void Ostrelnogpu::OnIdle()
{
    // The host asks for the editor's size from the design width, which follows the layout.
    mConfig.width = EditorWidth();
    if (mGainMatchRequest.exchange(false)) GainMatch();
    if (!mUIOpen) return;
    OnEditorIdle();
}
