// Construction, saved state and the audio side of the tilt equaliser.
#include "tilt/RambethV2.h"

#include "library/HostId.h"
#include "library/IExtSerializer.h"
#include "tilt/TiltNamedParams.h"

#include <cmath>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace
{
// RambethV2Idle.cpp holds its own copy of this number and the two must stay equal: OnIdle leaves
// this host out because ProcessBlock does the reporting for it.
constexpr int kHostProTools = 2;
constexpr const char* kHasUIKey = "HasUI";
constexpr const char* kHasUISection = "GUI";
} // namespace

Config RambethV2::MakeConfig()
{
    Config config;
    config.nParams = tilt::kNumParams;
    config.nPresets = 1;
    config.channelIO = "1-1 2-2";
    config.pluginName = "RambethV2";
    config.productName = "RambethV2";
    config.mfrName = "Corvanel";
    // Carries the same 2, 3 and 7 as kVersionText in the header; change both together.
    config.vendorVersion = 0x00020307;
    config.uniqueID = "KR50";
    config.mfrID = "CVNL";
    config.latency = 0;
    config.doesStateChunks = true;
    config.hasUI = true;
    config.width = kWidth;
    config.height = kHeight;
    // Half to double the base size, so 210 to 840 wide and 200 to 800 high. The editor layout
    // hands the same four limits to its graphics.
    config.minWidth = kWidth / 2;
    config.maxWidth = kWidth * 2;
    config.minHeight = kHeight / 2;
    config.maxHeight = kHeight * 2;
    config.hostResize = false;
    return config;
}

RambethV2::RambethV2(const InstanceInfo& info) : Plugin(info, MakeConfig())
{
    SetHostIdentifier(&IdentifyHost);
    mMessages = this;

    IMPlugPaths::Init(*this);
    mPresetLists.appendFactory = true;
    mPresetLists.table = tilt::kNamedParams;
    if (ReadIniInt(kHasUISection, kHasUIKey, 1) == 0) SetHasUI(false);

    // Kept so that a later OnReset with the same rate and block size returns without rebuilding
    // the path.
    mSampleRate = GetSampleRate();
    mBlockSize = GetBlockSize();
    InitParameters();
    InitDspConstants();

    // A missing default preset is the usual case; one that is there but does not load is worth a word.
    if (!PresetPath().empty())
    {
        const std::string path = PresetPath() + "/" + kDefaultPresetFile;
        // With an error code, exists() reports a failed lookup as false instead of throwing out of
        // the constructor.
        std::error_code error;
        if (!LoadDefaultPreset(*this, PresetPath()) && std::filesystem::exists(path, error))
            SetMessage("Load preset", "The default preset could not be loaded and was left out:\n" + path);
    }
    // Read after the preset, so that the first editor opens at the scale it set.
    mGuiScale = GetParam(tilt::kGuiScale)->Value();
}

RambethV2::~RambethV2() = default;

bool RambethV2::SerializeState(IByteChunk& chunk) const
{
    return IExtSerializer::SerializeStateChunk(*this, chunk);
}

int RambethV2::UnserializeState(const IByteChunk& chunk, int startPos)
{
    return IExtSerializer::UnserializeStateChunk(*this, chunk, startPos, mPresetLists.restrictRestore,
                                                 mPresetLists.table);
}

TiltSettings RambethV2::Settings() const
{
    std::lock_guard lock(mLock);
    return mPath.settings();
}

int RambethV2::KernelDesignsInBlocks() const
{
    std::lock_guard lock(mLock);
    return mPath.kernelDesignsInBlocks();
}

// Unlike SetupDsp, this leaves out LatencyTail: the latency waits in mPathLatency until a rebuild
// or a parameter change passes it on.
void RambethV2::InitDspConstants()
{
    mPath.prepare(mSampleRate);
    mPath.setSettings(mSettings);
    mPathLatency = mPath.latency();
}

// Expects the caller to hold mLock, as OnReset does. The latency is read last, once the path has
// both its rate and its settings.
void RambethV2::SetupDsp()
{
    mPath.prepare(mSampleRate);
    mPath.setSettings(mSettings);
    mPathLatency = mPath.latency();
    LatencyTail();
}

void RambethV2::LatencyTail()
{
    // OnParamChange gets here after releasing mLock, hence the atomics. Relaxed order is enough,
    // as the number stands alone and no other data is published with it.
    const int latency = mPathLatency.load(std::memory_order_relaxed);
    mLatencyToReport.store(latency, std::memory_order_relaxed);
    // Told at once, whatever the host: the wrapper hands it on at a moment the host accepts, also while no editor
    // (and so no idle timer) runs.
    if (latency != GetLatency()) SetLatency(latency);
}

void RambethV2::OnReset()
{
    std::lock_guard lock(mLock);
    const double rate = GetSampleRate();
    const int block = GetBlockSize();
    if (rate == mSampleRate && block == mBlockSize) return; // a NaN never compares equal: it rebuilds
    mSampleRate = rate;
    mBlockSize = block;
    SetupDsp();
}

void RambethV2::ProcessBlock(sample** inputs, sample** outputs, int nFrames)
{
    // Held for the whole block, so a parameter change or a reset lands between blocks and not
    // inside one.
    std::lock_guard lock(mLock);
    if (GetHost() == kHostProTools)
    {
        const int latency = mLatencyToReport.load(std::memory_order_relaxed);
        if (latency != GetLatency()) SetLatency(latency);
    }
    mPath.process(inputs, outputs, NInChansConnected(), NOutChansConnected(), nFrames);
}
