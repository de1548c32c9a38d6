// Edits from the editor and the host, and the idle tick.
#include "framework/plugin/Plugin.h"

// Passes a parameter edit on to the sides that did not make it. Host edits set the value, call
// OnParamChange and raise a flag in mDirtyForEditor; OnTimer later takes the flags on the UI
// thread and moves the controls. Editor edits go straight to the host and the plug-in, as a begin,
// any number of sends, and an end.
Plugin::Plugin(const InstanceInfo& info, const Config& config)
    : IPluginBase(config, info.api), IPlugProcessor(config),
      mDirtyForEditor(
          std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(config.nParams > 0 ? config.nParams : 0)))
{
}

Plugin::~Plugin() = default;

void Plugin::SetParameterFromHost(int paramIdx, double normalized, int sampleOffset)
{
    IParam* param = GetParam(paramIdx);
    if (!param || !param->GetCanAutomate()) return;
    param->SetNormalized(normalized);
    OnParamChange(paramIdx, kHost, sampleOffset);
    // Raised last and with release order, so the tick that takes the flag with acquire also sees
    // the value set above.
    mDirtyForEditor[paramIdx].store(true, std::memory_order_release);
}

void Plugin::SetParameterFromController(int paramIdx, double normalized)
{
    IParam* param = GetParam(paramIdx);
    if (!param || !param->GetCanAutomate()) return;
    param->SetNormalized(normalized);
    OnParamChange(paramIdx, kHost, -1);
    mDirtyForEditor[paramIdx].store(true, std::memory_order_release);
}

void Plugin::SetParameterValueAndNotify(int paramIdx, double normalized)
{
    IParam* param = GetParam(paramIdx);
    if (!param) return;
    param->SetNormalized(normalized);
    // The value is read back from the parameter, so host and editor get what it holds now, which
    // may differ from the argument.
    InformHostOfParamChange(paramIdx, param->GetNormalized());
    SendParameterValueFromDelegate(paramIdx, param->GetNormalized(), true);
}

void Plugin::InformHostOfParamChange(int paramIdx, double normalized)
{
    if (!mHostCallbacks || !GetParam(paramIdx)) return;
    mHostCallbacks->BeginEdit(paramIdx);
    mHostCallbacks->PerformEdit(paramIdx, normalized);
    mHostCallbacks->EndEdit(paramIdx);
}

void Plugin::InformHostOfAllParams()
{
    if (mHostCallbacks) mHostCallbacks->ParametersChanged();
}

void Plugin::OnParamReset(EParamSource source)
{
    for (int i = 0; i < NParams(); ++i)
    {
        OnParamChange(i, source, -1);
        // A state restore can arrive on a host thread, so the editor is flagged here and its
        // controls move on the next tick.
        mDirtyForEditor[i].store(true, std::memory_order_release);
    }
}

void Plugin::BeginInformHostOfParamChangeFromUI(int paramIdx)
{
    if (mHostCallbacks && GetParam(paramIdx)) mHostCallbacks->BeginEdit(paramIdx);
}

void Plugin::SendParameterValueFromUI(int paramIdx, double normalized)
{
    IParam* param = GetParam(paramIdx);
    if (!param) return;
    param->SetNormalized(normalized);
    if (mHostCallbacks) mHostCallbacks->PerformEdit(paramIdx, param->GetNormalized());
    // No editor flag is raised, because the edit came from the control itself.
    OnParamChange(paramIdx, kUI, -1);
    OnParamChangeUI(paramIdx, kUI);
}

void Plugin::EndInformHostOfParamChangeFromUI(int paramIdx)
{
    if (mHostCallbacks && GetParam(paramIdx)) mHostCallbacks->EndEdit(paramIdx);
}

bool Plugin::EditorResizeFromUI(int width, int height)
{
    return mHostCallbacks && mHostCallbacks->ResizeEditor(width, height);
}

void Plugin::SetLatency(int samples)
{
    // The base goes first, so a host that asks for the latency from inside the callback gets the
    // new figure.
    IPlugProcessor::SetLatency(samples);
    if (mHostCallbacks) mHostCallbacks->LatencyChanged(samples);
}

void Plugin::OnTimer()
{
    if (GetUI())
    {
        // The flag is cleared before the value is read: a change that lands in between raises it
        // again and is sent on the next tick. Without an editor the flags stay up until one opens.
        for (int i = 0; i < NParams(); ++i)
            if (mDirtyForEditor[i].exchange(false, std::memory_order_acquire))
                SendParameterValueFromDelegate(i, GetParam(i)->GetNormalized(), true);
    }
    OnIdle();
}
