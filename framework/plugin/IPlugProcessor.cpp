// Channel configurations, transport and latency bookkeeping of the audio side.
#include "framework/plugin/IPlugProcessor.h"

#include <algorithm>
#include <sstream>

// Turns the channel text into a list of configurations and keeps the connected channel counts,
// latency and transport. The constructor assumes the largest counts until SetChannelConnections
// replaces them. SetLatency stores a value and raises a flag, which TakeLatencyChange collects.
// ProcessBlock here simply passes the audio through.
std::vector<ChannelIO> ParseChannelIO(const std::string& text)
{
    std::vector<ChannelIO> result;
    std::istringstream words(text);
    std::string word;
    while (words >> word)
    {
        ChannelIO io;
        char dash = 0;
        std::istringstream entry(word);
        // "2.1-2" reads as 2, dot, 1, dash, 2. A word that fails part-way is skipped and the
        // others still count.
        if (!(entry >> io.inputs)) continue;
        if (entry.peek() == '.')
        {
            entry.get();
            if (!(entry >> io.sideChainInputs)) continue;
        }
        if (!(entry >> dash) || dash != '-' || !(entry >> io.outputs)) continue;
        result.push_back(io);
    }
    return result;
}

IPlugProcessor::IPlugProcessor(const Config& config) : mChannelIOs(ParseChannelIO(config.channelIO))
{
    mLatency.store(config.latency, std::memory_order_relaxed);
    mInputsConnected.store(MaxNChannels(ERoute::kInput), std::memory_order_relaxed);
    mOutputsConnected.store(MaxNChannels(ERoute::kOutput), std::memory_order_relaxed);
}

void IPlugProcessor::ProcessBlock(sample** inputs, sample** outputs, int nFrames)
{
    const int nOut = NOutChansConnected();
    const int channels = std::min(NInChansConnected(), nOut);
    for (int c = 0; c < nOut; ++c)
    {
        // With one input and two outputs, the second output is silenced so that it does not keep
        // old data.
        if (c < channels)
            std::copy_n(inputs[c], nFrames, outputs[c]);
        else
            std::fill_n(outputs[c], nFrames, 0.0);
    }
}

void IPlugProcessor::SetLatency(int samples)
{
    // The value is written before the flag is released, so whoever takes the flag sees this value
    // or a newer one.
    if (mLatency.exchange(samples, std::memory_order_relaxed) != samples)
        mLatencyChanged.store(true, std::memory_order_release);
}

bool IPlugProcessor::TakeLatencyChange(int& samples)
{
    // Several changes between two calls are reported once, with the latest value.
    if (!mLatencyChanged.exchange(false, std::memory_order_acquire)) return false;
    samples = GetLatency();
    return true;
}

int IPlugProcessor::MaxNChannels(ERoute route) const
{
    int most = 0;
    for (const auto& io : mChannelIOs) most = std::max(most, route == ERoute::kInput ? io.inputs : io.outputs);
    return most;
}

int IPlugProcessor::MaxNSideChainChannels() const
{
    int most = 0;
    for (const auto& io : mChannelIOs) most = std::max(most, io.sideChainInputs);
    return most;
}

void IPlugProcessor::SetChannelConnections(int inputs, int sideChain, int outputs)
{
    mInputsConnected.store(inputs, std::memory_order_relaxed);
    mSideChainConnected.store(sideChain, std::memory_order_relaxed);
    mOutputsConnected.store(outputs, std::memory_order_relaxed);
}

// The tempo test is written as a negation so that a NaN is replaced too.
void IPlugProcessor::SetTimeInfo(const ITimeInfo& info)
{
    mTimeInfo = info;
    // A tempo or metre of 0 would divide by zero downstream.
    if (!(mTimeInfo.tempo > 0.0)) mTimeInfo.tempo = 120.0;
    // The metre is replaced as a pair: 3/0 becomes 4/4, not 3/4.
    if (mTimeInfo.numerator <= 0 || mTimeInfo.denominator <= 0)
    {
        mTimeInfo.numerator = 4;
        mTimeInfo.denominator = 4;
    }
}
