// The audio side of a plug-in: block processing, rate, channels, transport and latency.
#pragma once

#include "framework/plugin/Config.h"

#include <atomic>
#include <vector>

using sample = double;

// The host's transport at the start of a block. A host that gives no tempo leaves 120 and 4/4.
struct ITimeInfo
{
    double tempo = 120.0;
    double samplePos = 0.0;
    double ppqPos = 0.0;
    double lastBar = 0.0;
    double cycleStart = 0.0;
    double cycleEnd = 0.0;
    int numerator = 4;
    int denominator = 4;
    bool transportIsRunning = false;
    bool transportLoopEnabled = false;
};

enum class ERoute
{
    kInput,
    kOutput,
};

class IPlugProcessor
{
public:
    explicit IPlugProcessor(const Config& config);
    virtual ~IPlugProcessor() = default;

    // Audio thread. Inputs are the plug-in's own copies: never the output buffers, every sample finite. The side-chain
    // channels follow the main inputs, from index MaxNChannels(kInput) on; inputs not connected are silent. nFrames is
    // at least 1 and at most GetBlockSize().
    virtual void ProcessBlock(sample** inputs, sample** outputs, int nFrames);
    // Any non-audio thread, never during ProcessBlock: the sample rate or the largest block changed, or processing
    // starts again.
    virtual void OnReset() {}
    virtual void OnActivate(bool /*active*/) {}

    double GetSampleRate() const { return mSampleRate; }
    int GetBlockSize() const { return mBlockSize; }
    int GetLatency() const { return mLatency.load(std::memory_order_relaxed); }
    // Any thread. The wrapper reports the new delay to the host.
    virtual void SetLatency(int samples);

    // Channel configurations of the I/O text, and the largest counts.
    const std::vector<ChannelIO>& GetChannelIOs() const { return mChannelIOs; }
    int MaxNChannels(ERoute route) const;
    int MaxNSideChainChannels() const;
    // Any thread: the audio thread sets them with each block, the editor reads them.
    int NInChansConnected() const { return mInputsConnected.load(std::memory_order_relaxed); }
    int NOutChansConnected() const { return mOutputsConnected.load(std::memory_order_relaxed); }
    int NSideChainChansConnected() const { return mSideChainConnected.load(std::memory_order_relaxed); }

    const ITimeInfo& GetTimeInfo() const { return mTimeInfo; }
    double GetTempo() const { return mTimeInfo.tempo; }
    bool GetTransportIsRunning() const { return mTimeInfo.transportIsRunning; }
    bool GetBypassed() const { return mBypassed.load(std::memory_order_relaxed); }

    // Wrapper side.
    void SetSampleRate(double rate) { mSampleRate = rate; }
    void SetBlockSize(int frames) { mBlockSize = frames; }
    void SetChannelConnections(int inputs, int sideChain, int outputs);
    void SetTimeInfo(const ITimeInfo& info);
    void SetBypassed(bool bypassed) { mBypassed.store(bypassed, std::memory_order_relaxed); }
    // The latency the wrapper last told the host, and whether a newer one waits.
    bool TakeLatencyChange(int& samples);

protected:
    double mSampleRate = 44100.0;
    int mBlockSize = 1024;

private:
    std::vector<ChannelIO> mChannelIOs;
    std::atomic<int> mLatency{0};
    std::atomic<bool> mLatencyChanged{false};
    std::atomic<int> mInputsConnected{0};
    std::atomic<int> mSideChainConnected{0};
    std::atomic<int> mOutputsConnected{0};
    ITimeInfo mTimeInfo;
    std::atomic<bool> mBypassed{false}; // set by the controller and by automation
};

// Parses "1-1 2-2" or "1.1-1 2.1-2"; malformed entries are skipped.
std::vector<ChannelIO> ParseChannelIO(const std::string& text);
