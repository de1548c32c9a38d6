// The base of every plug-in class: identity, parameters, state, audio and editor in one object.
#pragma once

#include "framework/plugin/IPlugHost.h"
#include "framework/plugin/IPlugProcessor.h"
#include "framework/plugin/IPluginBase.h"

#include <atomic>
#include <memory>

class Plugin : public IPluginBase, public IPlugProcessor
{
public:
    // The framework's idle tick, in milliseconds.
    static constexpr int kIdleIntervalMs = 20;

    Plugin(const InstanceInfo& info, const Config& config);
    ~Plugin() override;

    // The wrapper that made the instance, or nullptr (tests, or before the wrapper is attached).
    void SetHostCallbacks(IPlugHost* host) { mHostCallbacks = host; }

    // Host automation, audio thread: sets the value, calls OnParamChange with the host source and marks the
    // parameter for the editor, which the next idle tick moves. A parameter the host cannot automate is left as it
    // is: only the plug-in itself (its editor, presets, state) changes it, so what is saved stays what is heard.
    void SetParameterFromHost(int paramIdx, double normalized, int sampleOffset);
    // A value the host set outside processing (controller side), any thread but the audio thread.
    void SetParameterFromController(int paramIdx, double normalized);

    // Plug-in code changing one of its own parameters: the value, the host and the editor follow; OnParamChange is
    // not called. UI thread.
    void SetParameterValueAndNotify(int paramIdx, double normalized);
    void InformHostOfParamChange(int paramIdx, double normalized);
    void InformHostOfAllParams();

    void OnParamReset(EParamSource source) override;

    void BeginInformHostOfParamChangeFromUI(int paramIdx) override;
    void SendParameterValueFromUI(int paramIdx, double normalized) override;
    void EndInformHostOfParamChangeFromUI(int paramIdx) override;
    bool EditorResizeFromUI(int width, int height) override;

    void SetLatency(int samples) override;

    // UI thread, every kIdleIntervalMs: moves the editor's controls of parameters the host changed, then OnIdle.
    void OnTimer();

private:
    IPlugHost* mHostCallbacks = nullptr;
    std::unique_ptr<std::atomic<bool>[]> mDirtyForEditor;
};
