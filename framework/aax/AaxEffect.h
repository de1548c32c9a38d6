// Presents any Plugin to a host through our AAX-shaped layer: set-up, parameters, state, latency and the render call.
#pragma once

#include "framework/aax/AaxInterface.h"
#include "framework/plugin/BlockRunner.h"
#include "framework/plugin/IPlugHost.h"
#include "framework/plugin/Plugin.h"

#include <atomic>
#include <memory>

class AaxEffect final : public aax::IEffectParameters, public IPlugHost
{
public:
    using Factory = std::unique_ptr<Plugin> (*)(const InstanceInfo& info);

    // The bundle's factory, installed once by its entry before the host describes it.
    static void SetFactory(Factory factory);
    // The creation procedure: one instance made through the factory as an AAX instance, or nullptr.
    static aax::IEffectParameters* Create();

    explicit AaxEffect(std::unique_ptr<Plugin> plugin);

    void Release() override;
    aax::Result Initialize(const char* hostName, double sampleRate, std::int32_t maxFrames,
                           const aax::SetupInfo& configuration) override;
    std::int32_t NumParameters() const override;
    std::int32_t FindParameter(const char* displayName) const override;
    aax::Result ParameterFromText(std::int32_t index, const char* text, double* normalized) const override;
    aax::Result SetParameterNormalized(std::int32_t index, double normalized) override;
    double GetParameterNormalized(std::int32_t index) const override;
    std::int32_t GetChunkSize() override;
    aax::Result GetChunk(std::uint8_t* bytes, std::int32_t size) override;
    aax::Result SetChunk(const std::uint8_t* bytes, std::int32_t size) override;
    std::int32_t GetLatency() const override;
    void Render(const aax::RenderContext& context) override;

    // IPlugHost: edits of the editor; this host records nothing, and reads the latency when it asks.
    void BeginEdit(int) override {}
    void PerformEdit(int, double) override {}
    void EndEdit(int) override {}
    void LatencyChanged(int) override {}
    void ParametersChanged() override {}
    bool ResizeEditor(int, int) override { return true; }

    Plugin& GetPlugin() { return *mPlugin; }

private:
    std::unique_ptr<Plugin> mPlugin;
    BlockRunner mRunner;
    IByteChunk mSavedChunk;
    int mSideChainChannels = 0;
};
