// One instance of a bundle's effect, driven the way real hosts drive it: made through the factory, initialised as
// component and as controller, arranged, set up, activated, fed blocks with automation, saved and restored.
#pragma once

#include "framework/vst3/Vst3Audio.h"
#include "framework/vst3/Vst3Controller.h"
#include "framework/vst3/Vst3Ref.h"
#include "host/Bundle.h"
#include "host/HostObjects.h"
#include "host/RunLoop.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PluginInstance
{
public:
    struct Setup
    {
        double sampleRate = 48000.0;
        int maxBlock = 512;
        int sampleSize = vst::kSample32;
        int inputs = 2;
        int outputs = 2;
        bool sideChain = false; // activates the aux input
    };

    // nullptr with `error` set when the factory or the initialisation fails.
    static std::unique_ptr<PluginInstance> Create(const Bundle& bundle, std::string& error,
                                                  RunLoop* contextRunLoop = nullptr);
    ~PluginInstance();

    vst::IComponent* Component() const { return mComponent.get(); }
    vst::IAudioProcessor* Processor() const { return mProcessor.get(); }
    vst::IEditController* Controller() const { return mController.get(); }
    HostHandler& Handler() { return mHandler; }

    // Arranges the buses, sets processing up and activates; false when the plug-in refused a step.
    bool Start(const Setup& setup);
    void Stop();
    const Setup& CurrentSetup() const { return mSetup; }

    // One block. `side` may be null; `changes` and `context` may be null. Buffers may be shared between `in` and
    // `out` (in place). Returns the result of process().
    template <class T>
    vst::tresult Process(T* const* in, int nIn, T* const* side, int nSide, T* const* out, int nOut, int frames,
                         vst::IParameterChanges* changes = nullptr, vst::ProcessContext* context = nullptr);

    // Renders whole channels in blocks of the set-up size; the output is as long as the input plus `extra` frames.
    std::vector<std::vector<float>> Render(const std::vector<std::vector<float>>& in, int extra = 0);
    std::vector<std::vector<double>> Render(const std::vector<std::vector<double>>& in, int extra = 0);

    // Parameters: the identifier of a title (-1 when none), and values set by display text.
    int ParamCount() const;
    vst::ParameterInfo ParamInfo(int index) const;
    std::optional<vst::ParamID> FindParam(const std::string& title) const;
    std::optional<vst::ParamID> BypassParam() const;
    std::string ParamText(vst::ParamID id, double normalized) const;
    // Parses `text` with the plug-in's own parsing; false when it does not read.
    bool ValueFromText(vst::ParamID id, const std::string& text, double& normalized) const;
    // Sets a value as an editor edit would reach the host: on the controller, and as a point of the next block.
    void SetParam(vst::ParamID id, double normalized);

    // State as real hosts keep it.
    std::vector<uint8_t> SaveState() const;
    // Restores as a host reopening a project does: component, controller's component state, controller.
    bool LoadState(const std::vector<uint8_t>& bytes);

    int Latency() const { return static_cast<int>(mProcessor->getLatencySamples()); }

private:
    PluginInstance() = default;
    template <class T> std::vector<std::vector<T>> RenderT(const std::vector<std::vector<T>>& in, int extra);

    std::unique_ptr<HostApplication> mHostApp;
    HostHandler mHandler;
    vst::Ref<vst::IComponent> mComponent;
    vst::Ref<vst::IAudioProcessor> mProcessor;
    vst::Ref<vst::IEditController> mController;
    bool mSeparateController = false;
    bool mActive = false;
    Setup mSetup;
    ParameterChanges mPending;
};
