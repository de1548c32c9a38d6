// A plug-in's identity, parameters, preset slots and saved state.
#pragma once

#include "framework/plugin/Config.h"
#include "framework/plugin/EParamSource.h"
#include "framework/plugin/IByteChunk.h"
#include "framework/plugin/IEditorDelegate.h"
#include "framework/plugin/IParam.h"

#include <memory>
#include <string>
#include <vector>

// One framework preset slot: a name and a state chunk.
struct IPreset
{
    bool initialized = false;
    std::string name = "empty";
    IByteChunk chunk;
};

class IPluginBase : public IEditorDelegate
{
public:
    // Turns the host's name into the plug-in's host code; installed by the plug-in (the framework knows no table).
    using HostIdentifier = int (*)(const char* hostName);

    IPluginBase(const Config& config, EAPI api);
    ~IPluginBase() override = default;

    // Called for every parameter in turn, as if each had just changed (after a state restore or a reset).
    virtual void OnParamReset(EParamSource source) = 0;

    // Saved state: append to `chunk`; read from `startPos` and return the position after, or -1 when nothing was
    // restored (the parameters are then as they were, and the wrapper tells the host that the restore failed).
    // Host threads (state save and restore) or the UI thread (presets).
    virtual bool SerializeState(IByteChunk& chunk) const;
    virtual int UnserializeState(const IByteChunk& chunk, int startPos);
    // The plain form: every parameter's value as a double, in index order.
    bool SerializeParams(IByteChunk& chunk) const;
    int UnserializeParams(const IByteChunk& chunk, int startPos);

    // Preset slots.
    int NPresets() const { return static_cast<int>(mPresets.size()); }
    IPreset* GetPreset(int index) { return index >= 0 && index < NPresets() ? &mPresets[index] : nullptr; }
    int GetCurrentPresetIdx() const { return mCurrentPresetIdx; }
    void SetCurrentPresetIdx(int index) { mCurrentPresetIdx = index; }
    const char* GetPresetName(int index) const;
    void SetPresetName(int index, const char* name);
    // Stores the current state into the current preset slot (and renames it when the name is not empty).
    void ModifyCurrentPreset(const char* name = nullptr);
    // Makes the state of slot `index` current; false when the slot is empty or its state did not read.
    bool RestorePreset(int index);

    // Identity.
    const char* GetPluginName() const { return mConfig.pluginName.c_str(); }
    const char* GetProductName() const { return mConfig.productName.c_str(); }
    const char* GetMfrName() const { return mConfig.mfrName.c_str(); }
    // "v2.7.15" style.
    std::string GetPluginVersionStr() const;
    const Config& GetConfig() const { return mConfig; }
    const char* GetAPIStr() const { return APIName(GetAPI()); }

    // The host. Its code is -1 until a wrapper names the host.
    void SetHostIdentifier(HostIdentifier identifier) { mHostIdentifier = identifier; }
    void SetHost(const char* hostName);
    int GetHost() const { return mHost; }
    const char* GetHostName() const { return mHostName.c_str(); }

    bool HasUI() const { return mHasUI; }
    void SetHasUI(bool hasUI) { mHasUI = hasUI; }
    // Preset files of the plug-in's own format, for a host that loads one by path: whether the plug-in reads them,
    // and reading one (false when it does not read; then nothing changed). UI thread.
    virtual bool HasPresetFiles() const { return false; }
    virtual bool LoadPresetFile(const char* /*path*/) { return false; }
    // The scale the editor will open at, so a host can make its window the right size before the editor exists.
    // UI thread.
    virtual float GetEditorScale() const { return 1.0f; }

protected:
    Config mConfig;
    std::vector<IPreset> mPresets;
    int mCurrentPresetIdx = 0;
    bool mHasUI = true;

private:
    HostIdentifier mHostIdentifier = nullptr;
    int mHost = -1;
    std::string mHostName;
};
