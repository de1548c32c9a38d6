// Parameters, preset slots and the plain saved state.
#include "framework/plugin/IPluginBase.h"

// Turns the parameters into a flat run of doubles and back, for the host's saved state as well as
// for the preset slots. Both uses go through the virtual SerializeState and UnserializeState, so
// an override changes the format of presets and host state alike. A restore through
// UnserializeParams ends in OnParamReset, where the plug-in takes up the new values.
const char* APIName(EAPI api)
{
    return api == EAPI::kAAX ? "AAX" : "VST3";
}

IPluginBase::IPluginBase(const Config& config, EAPI api)
    : IEditorDelegate(config.nParams, api), mConfig(config),
      mPresets(static_cast<size_t>(config.nPresets > 0 ? config.nPresets : 0)), mHasUI(config.hasUI)
{
}

bool IPluginBase::SerializeState(IByteChunk& chunk) const
{
    return SerializeParams(chunk);
}

int IPluginBase::UnserializeState(const IByteChunk& chunk, int startPos)
{
    return UnserializeParams(chunk, startPos);
}

bool IPluginBase::SerializeParams(IByteChunk& chunk) const
{
    for (const auto& param : mParams)
    {
        const double value = param->Value();
        chunk.Put(&value);
    }
    return true;
}

int IPluginBase::UnserializeParams(const IByteChunk& chunk, int startPos)
{
    // Check that every value is there before changing any.
    if (!chunk.IsReadable(startPos, static_cast<int64_t>(sizeof(double)) * NParams())) return -1;
    int position = startPos;
    for (auto& param : mParams)
    {
        double value = 0.0;
        position = chunk.Get(&value, position);
        param->Set(value);
    }
    // Runs after the loop, so a handler that reads several parameters sees the whole restored set
    // and not a mix of old and new.
    OnParamReset(kPresetRecall);
    return position;
}

const char* IPluginBase::GetPresetName(int index) const
{
    return index >= 0 && index < NPresets() ? mPresets[index].name.c_str() : "";
}

void IPluginBase::SetPresetName(int index, const char* name)
{
    if (IPreset* preset = GetPreset(index)) preset->name = name ? name : "";
}

void IPluginBase::ModifyCurrentPreset(const char* name)
{
    IPreset* preset = GetPreset(mCurrentPresetIdx);
    if (!preset) return;
    // SerializeState appends, so bytes of an earlier store would otherwise stay in front and be
    // read back first.
    preset->chunk.Clear();
    SerializeState(preset->chunk);
    preset->initialized = true;
    if (name && *name) preset->name = name; // an empty name keeps the preset's own
}

bool IPluginBase::RestorePreset(int index)
{
    IPreset* preset = GetPreset(index);
    if (!preset || !preset->initialized) return false;
    mCurrentPresetIdx = index;
    return UnserializeState(preset->chunk, 0) > 0;
}

std::string IPluginBase::GetPluginVersionStr() const
{
    // Major sits above bit 16, minor and patch take one byte each: 0x2070F gives "v2.7.15".
    const int version = mConfig.vendorVersion;
    return "v" + std::to_string((version >> 16) & 0xFFFF) + "." + std::to_string((version >> 8) & 0xFF) + "." +
           std::to_string(version & 0xFF);
}

void IPluginBase::SetHost(const char* hostName)
{
    mHostName = hostName ? hostName : "";
    // Without an identifier the code becomes 0, which stays distinct from the -1 of a host not yet
    // named.
    mHost = mHostIdentifier ? mHostIdentifier(mHostName.c_str()) : 0;
}
