// Buffer set-up of the block runner.
#include "framework/plugin/BlockRunner.h"

#include <cmath>

void BlockRunner::Prepare(const Plugin& plugin)
{
    const int frames = std::max(plugin.GetBlockSize(), 1);
    // Side-chain channels share the input array, behind the main ones, where Run imports them.
    const int inputs = plugin.MaxNChannels(ERoute::kInput) + plugin.MaxNSideChainChannels();
    const int outputs = plugin.MaxNChannels(ERoute::kOutput);
    mBuffers.Resize(inputs, outputs, frames);
    // At 48000 Hz one second adds 48000 frames to the current latency.
    const int headroom = static_cast<int>(std::ceil(kBypassHeadroomSeconds * plugin.GetSampleRate()));
    mBypassDelay.Resize(plugin.MaxNChannels(ERoute::kInput), plugin.GetLatency() + headroom, frames);
}
