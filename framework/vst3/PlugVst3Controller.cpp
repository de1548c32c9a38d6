// The controller side of the wrapper: parameters, their texts, units, edits from the editor and the view.
#include "framework/vst3/PlugVst3.h"
#include "framework/vst3/PlugVst3View.h"
#include "framework/vst3/Vst3String.h"

#include <cmath>
#include <cstring>

namespace
{
// Title and short title of the bypass; its display texts stand in kBypassTexts, where index 0 is
// off and index 1 is on.
constexpr const char* kBypassName = "Bypass";
// Twice the rounding error of a normalised value sent back in single precision (2^-24).
constexpr double kEchoTolerance = 1.2e-7;
// getParamStringByValue picks from this table and getParamValueByString compares against it, so a
// text shown to the host can be read back to the same state.
constexpr const char* kBypassTexts[2] = {"off", "on"};

// The host's step count is the number of values minus one, with 0 for a continuous parameter. An
// Enum with values 0 to 3 has a range of 3 and so reports 3 steps for its four values.
int StepCount(const IParam& param)
{
    switch (param.Type())
    {
    case EParamType::Bool:
    case EParamType::Int:
    case EParamType::Enum:
        return static_cast<int>(std::lround(param.GetRange()));
    case EParamType::Double:
        // The step must be above zero because it is the divisor below. A range of 10 in steps of
        // 0.5 gives 20. Rounding matters, since 0.3 / 0.1 is just under 3 in doubles and a plain
        // cast would cut it to 2.
        if ((param.GetFlags() & kFlagStepped) && param.GetStep() > 0.0)
            return static_cast<int>(std::lround(param.GetRange() / param.GetStep()));
        return 0;
    }
    return 0;
}
} // namespace

vst::tresult PlugVst3::setComponentState(vst::IBStream*)
{
    // The component's state is this object's own, already restored by setState.
    return vst::kResultOk;
}

vst::int32 PlugVst3::getParameterCount()
{
    // One more than the plug-in has, for the bypass. With 12 parameters the host sees 13, and
    // index 12 is the bypass.
    return NParams() + 1;
}

vst::tresult PlugVst3::getParameterInfo(vst::int32 paramIndex, vst::ParameterInfo& info)
{
    // NParams() itself is a valid index here, the one of the bypass, hence the comparison with >
    // and not >=.
    if (paramIndex < 0 || paramIndex > NParams()) return vst::kInvalidArgument;
    // Clears what is not set further down: the bypass, for one, gets no unit text and must hand
    // back an empty one.
    std::memset(&info, 0, sizeof info);
    if (paramIndex == NParams())
    {
        // The bypass is the one parameter whose identifier differs from its index, so it stays the
        // same when the plug-in gains parameters.
        info.id = kBypassParamId;
        vst::CopyUtf16(kBypassName, info.title);
        vst::CopyUtf16(kBypassName, info.shortTitle);
        info.stepCount = 1;
        info.defaultNormalizedValue = 0.0;
        info.unitId = vst::kRootUnitId;
        info.flags = vst::ParameterInfo::kCanAutomate | vst::ParameterInfo::kIsBypass;
        return vst::kResultOk;
    }
    const IParam& param = *mPlugin->GetParam(paramIndex);
    // Index and identifier are the same number for the plug-in's own parameters. The other methods
    // rely on it when they cast an identifier straight to an index.
    info.id = static_cast<vst::ParamID>(paramIndex);
    vst::CopyUtf16(param.GetName(), info.title);
    vst::CopyUtf16(param.GetName(), info.shortTitle);
    vst::CopyUtf16(param.GetLabel(), info.units);
    info.stepCount = StepCount(param);
    // The argument true asks for the default in normalised form, which is what this field holds.
    info.defaultNormalizedValue = param.GetDefault(true);
    // Needs one entry in mParamUnits for each parameter, holding the unit numbers that getUnitInfo
    // reports.
    info.unitId = mParamUnits[paramIndex];
    info.flags = param.GetCanAutomate() ? vst::ParameterInfo::kCanAutomate : vst::ParameterInfo::kNoFlags;
    if (param.Type() == EParamType::Enum) info.flags |= vst::ParameterInfo::kIsList;
    return vst::kResultOk;
}

vst::tresult PlugVst3::getParamStringByValue(vst::ParamID id, vst::ParamValue valueNormalized, vst::String128 string)
{
    if (!string) return vst::kInvalidArgument;
    try
    {
        if (id == kBypassParamId)
        {
            // The same 0.5 threshold as in setParamNormalized, so the text agrees with the state
            // the value would set.
            vst::CopyUtf16(kBypassTexts[valueNormalized >= 0.5 ? 1 : 0], string, 128);
            return vst::kResultOk;
        }
        const IParam* param = mPlugin->GetParam(static_cast<int>(id));
        if (!param || id >= static_cast<vst::ParamID>(NParams())) return vst::kInvalidArgument;
        std::string display;
        param->GetDisplay(valueNormalized, true, display);
        vst::CopyUtf16(display, string, 128);
        return vst::kResultOk;
    }
    catch (...)
    {
        return vst::kInternalError;
    }
}

vst::tresult PlugVst3::getParamValueByString(vst::ParamID id, vst::TChar* string, vst::ParamValue& valueNormalized)
{
    if (!string) return vst::kInvalidArgument;
    try
    {
        // Reads at most 128 characters, the size of a String128.
        const std::string text = vst::ToUtf8(string, 128);
        if (id == kBypassParamId)
        {
            // The match is exact: "on" and "1" are accepted, "On" is not. On a mismatch
            // valueNormalized keeps what the caller had in it.
            if (text == kBypassTexts[0] || text == "0")
                valueNormalized = 0.0;
            else if (text == kBypassTexts[1] || text == "1")
                valueNormalized = 1.0;
            else
                return vst::kResultFalse;
            return vst::kResultOk;
        }
        const IParam* param = mPlugin->GetParam(static_cast<int>(id));
        if (!param || id >= static_cast<vst::ParamID>(NParams())) return vst::kInvalidArgument;
        double value = 0.0;
        if (!param->StringToValue(text.c_str(), value)) return vst::kResultFalse;
        // StringToValue yields a plain value, while the host expects a normalised one.
        valueNormalized = param->ToNormalized(value);
        return vst::kResultOk;
    }
    catch (...)
    {
        return vst::kInternalError;
    }
}

vst::ParamValue PlugVst3::normalizedParamToPlain(vst::ParamID id, vst::ParamValue valueNormalized)
{
    // The range is checked on the unsigned identifier before the cast, so 4294967295 cannot reach
    // GetParam as -1. An unknown identifier, and the bypass with it, gets its value back
    // unchanged; for the bypass plain and normalised are the same 0 to 1.
    const IParam* param = id < static_cast<vst::ParamID>(NParams()) ? mPlugin->GetParam(static_cast<int>(id)) : nullptr;
    return param ? param->FromNormalized(valueNormalized) : valueNormalized;
}

vst::ParamValue PlugVst3::plainParamToNormalized(vst::ParamID id, vst::ParamValue plainValue)
{
    const IParam* param = id < static_cast<vst::ParamID>(NParams()) ? mPlugin->GetParam(static_cast<int>(id)) : nullptr;
    return param ? param->ToNormalized(plainValue) : plainValue;
}

vst::ParamValue PlugVst3::getParamNormalized(vst::ParamID id)
{
    // Read from the wrapper's own flag, as the plug-in's parameter list has no entry for the
    // bypass.
    if (id == kBypassParamId) return mBypassed.load() ? 1.0 : 0.0;
    const IParam* param = id < static_cast<vst::ParamID>(NParams()) ? mPlugin->GetParam(static_cast<int>(id)) : nullptr;
    return param ? param->GetNormalized() : 0.0;
}

vst::tresult PlugVst3::setParamNormalized(vst::ParamID id, vst::ParamValue value)
{
    try
    {
        if (id == kBypassParamId)
        {
            // Two places hold the bypass: the flag that getParamNormalized reads, and the plug-in,
            // which is told separately. Both must change together.
            mBypassed.store(value >= 0.5);
            mPlugin->SetBypassed(value >= 0.5);
            return vst::kResultOk;
        }
        // A value reaches the plug-in only if it differs by more than the tolerance and also maps
        // to another plain value. An echo of 0.1 in single precision is off by about 1.5e-9, well
        // within 1.2e-7, and is dropped. The host still gets kResultOk for it.
        IParam* param = id < static_cast<vst::ParamID>(NParams()) ? mPlugin->GetParam(static_cast<int>(id)) : nullptr;
        if (!param) return vst::kInvalidArgument;
        // Hosts echo edits back, some at once, some later and in single precision: a value that close to the
        // current one is no change.
        if (std::fabs(value - param->GetNormalized()) > kEchoTolerance &&
            param->FromNormalized(value) != param->Value())
            mPlugin->SetParameterFromController(static_cast<int>(id), value);
        return vst::kResultOk;
    }
    catch (...)
    {
        return vst::kInternalError;
    }
}

vst::tresult PlugVst3::setComponentHandler(vst::IComponentHandler* handler)
{
    // The raw pointer is cleared before the old reference is replaced, and published again only
    // once the new one is held. A load in between finds nullptr and skips its call to the host. A
    // null handler simply leaves it cleared.
    mHandler.store(nullptr, std::memory_order_release);
    mHandlerRef = vst::Ref<vst::IComponentHandler>::Share(handler);
    mHandler.store(handler, std::memory_order_release);
    return vst::kResultOk;
}

vst::IPlugView* PlugVst3::createView(vst::FIDString name)
{
    try
    {
        if (!name || std::strcmp(name, vst::kEditorViewName) != 0) return nullptr;
        if (!mPlugin->HasUI() || !mPlugin->HasEditorFactory()) return nullptr;
        // The view takes a reference to this object, which therefore outlives it. No window is
        // opened yet; that waits for attached().
        return new PlugVst3View(*this);
    }
    catch (...)
    {
        return nullptr;
    }
}

vst::int32 PlugVst3::getUnitCount()
{
    // The root unit comes on top of the named groups.
    return static_cast<vst::int32>(mUnitNames.size()) + 1;
}

vst::tresult PlugVst3::getUnitInfo(vst::int32 unitIndex, vst::UnitInfo& info)
{
    if (unitIndex < 0 || unitIndex >= getUnitCount()) return vst::kInvalidArgument;
    // Unit identifiers equal their index, with the root at 0, so names sit one place lower in
    // mUnitNames. With the groups "Filter" and "Amp" there are three units, and unit 2 is "Amp"
    // from entry 1.
    info.id = unitIndex;
    info.parentUnitId = unitIndex == 0 ? vst::kNoParentUnitId : vst::kRootUnitId;
    vst::CopyUtf16(unitIndex == 0 ? std::string_view("Root") : std::string_view(mUnitNames[unitIndex - 1]), info.name);
    info.programListId = vst::kNoProgramListId;
    return vst::kResultOk;
}

vst::tresult PlugVst3::writeEditorPng(const vst::char8* path)
{
    if (!path) return vst::kInvalidArgument;
    try
    {
        if (!mPlugin->HasEditorFactory()) return vst::kNotImplemented;
        // Remembered before OpenWindow, since afterwards an editor the user had open could not be
        // told from one opened just for the picture.
        const bool wasOpen = mPlugin->GetUI() != nullptr;
        IEditorView* view = mPlugin->OpenWindow(nullptr);
        if (!view) return vst::kResultFalse;
        // One idle tick first, so the picture shows what the audio processed so far left on the meters.
        mPlugin->OnTimer();
        // The same pair of ticks in the same order as in OnEditorTimer: the plug-in first, then
        // its view.
        view->OnTimer();
        const bool written = view->WritePng(path);
        // Runs whether or not the picture was written, and leaves an editor that was already open
        // alone.
        if (!wasOpen) mPlugin->CloseWindow();
        return written ? vst::kResultOk : vst::kResultFalse;
    }
    catch (...)
    {
        return vst::kInternalError;
    }
}

vst::tresult PlugVst3::loadPresetFile(const vst::char8* path)
{
    if (!path) return vst::kInvalidArgument;
    try
    {
        // kNotImplemented tells a plug-in without preset files from a file that failed to load,
        // which gives kResultFalse.
        if (!mPlugin->HasPresetFiles()) return vst::kNotImplemented;
        return mPlugin->LoadPresetFile(path) ? vst::kResultOk : vst::kResultFalse;
    }
    catch (...)
    {
        return vst::kInternalError;
    }
}

void PlugVst3::BeginEdit(int paramIdx)
{
    // The pointer is loaded once into a local, so the one tested is the one called. Without a
    // handler the edit is not reported to the host.
    if (auto* handler = mHandler.load()) handler->beginEdit(static_cast<vst::ParamID>(paramIdx));
}

void PlugVst3::PerformEdit(int paramIdx, double normalized)
{
    if (auto* handler = mHandler.load()) handler->performEdit(static_cast<vst::ParamID>(paramIdx), normalized);
}

void PlugVst3::EndEdit(int paramIdx)
{
    if (auto* handler = mHandler.load()) handler->endEdit(static_cast<vst::ParamID>(paramIdx));
}

void PlugVst3::LatencyChanged(int)
{
    // The processor keeps the change; DeliverToHost hands it over from process() or the editor's timer.
}

void PlugVst3::ParametersChanged()
{
    // While setState runs, or before a handler is set, the notice is parked in mPendingRestart for
    // DeliverToHost. The flags are merged by OR, so several changes in that time end up as one
    // notice.
    auto* handler = mHandler.load();
    if (!handler || mInSetState.load())
        mPendingRestart.fetch_or(vst::kParamValuesChanged);
    else
        handler->restartComponent(vst::kParamValuesChanged);
}

bool PlugVst3::ResizeEditor(int width, int height)
{
    // Without an attached view there is no frame to ask, and the answer is false.
    return mView && mView->RequestSize(width, height);
}

void PlugVst3::ViewAttached(PlugVst3View* view, bool timerRunning)
{
    mView = view;
    // This flag decides who calls DeliverToHost: the editor's timer while it runs, process()
    // otherwise. A view whose timer could not be registered must therefore pass false.
    mEditorTimerRunning.store(timerRunning, std::memory_order_release);
}

void PlugVst3::ViewRemoved(PlugVst3View* view)
{
    // A view that is not the current one must not clear the entry or the timer flag of the one
    // that is.
    if (mView != view) return;
    mView = nullptr;
    mEditorTimerRunning.store(false, std::memory_order_release);
}

void PlugVst3::OnEditorTimer()
{
    mPlugin->OnTimer();
    if (IEditorView* view = mPlugin->GetUI()) view->OnTimer();
    // Last, so that changes made by the two ticks above go out in this same tick.
    DeliverToHost();
}
