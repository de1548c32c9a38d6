// One host block through a plug-in, for every way in alike: the plug-in's own buffers, blocks cut to the size it was
// prepared for, transport moving on with the pieces, and a host bypass that stays in time.
#pragma once

#include "framework/plugin/BlockBuffers.h"
#include "framework/plugin/BypassDelay.h"
#include "framework/plugin/Plugin.h"

#include <algorithm>

// The host's side of one block: main inputs, side-chain inputs and outputs, each an array of channel pointers that may
// be null, and how many channels each holds.
template <class T> struct HostBlock
{
    T* const* inputs = nullptr;
    int nInputs = 0;
    T* const* sideChain = nullptr;
    int nSideChain = 0;
    T* const* outputs = nullptr;
    int nOutputs = 0;
};

class BlockRunner
{
public:
    // Longest latency change a host bypass rides out without losing time, in seconds.
    static constexpr double kBypassHeadroomSeconds = 1.0;

    // Set-up, never on the audio thread: after the rate, the block size or the latency changed.
    void Prepare(const Plugin& plugin);

    // Audio thread. Frames [offset, offset + frames) of the host block through the plug-in, in pieces no longer
    // than it was prepared for; `start` is the transport at frame 0 of the host block.
    template <class T>
    void Run(Plugin& plugin, const HostBlock<T>& host, int offset, int frames, const ITimeInfo& start, bool bypassed)
    {
        const int maxIn = plugin.MaxNChannels(ERoute::kInput);
        const int maxSide = plugin.MaxNSideChainChannels();
        const int maxOut = plugin.MaxNChannels(ERoute::kOutput);
        const double beatsPerSample = (start.tempo > 0.0 ? start.tempo : 120.0) / 60.0 / plugin.GetSampleRate();
        for (int done = 0; done < frames;)
        {
            const int piece = std::min(frames - done, mBuffers.Frames());
            const int at = offset + done;
            ITimeInfo time = start;
            time.samplePos += at;
            time.ppqPos += at * beatsPerSample;
            plugin.SetTimeInfo(time);
            mBuffers.Import(0, maxIn, host.inputs, host.nInputs, at, piece);
            mBuffers.Import(maxIn, maxSide, host.sideChain, host.nSideChain, at, piece);
            mBuffers.ClearOutputs(piece);
            plugin.ProcessBlock(mBuffers.Inputs(), mBuffers.Outputs(), piece);
            mBypassDelay.Process(mBuffers.Inputs(), std::max(host.nInputs, 1), bypassed ? mBuffers.Outputs() : nullptr,
                                 maxOut, piece, plugin.GetLatency());
            mBuffers.Export(host.outputs, host.nOutputs, at, piece);
            done += piece;
        }
    }

private:
    BlockBuffers mBuffers;
    BypassDelay mBypassDelay;
};
