// Channel buffer allocation, fills and copies.
#include "library/dsp/ChannelBuffers.h"

#include <algorithm>

// Gives each channel its own zeroed heap array and keeps a parallel list of raw pointers, so the
// channels can be handed on as a double* const*. The clear and copy calls know no sizes; they
// check only for null pointers and a positive frame count.
ChannelBuffers AllocChannelBuffers(int frames, int channels)
{
    ChannelBuffers buffers;
    buffers.channels.reserve(channels);
    buffers.pointers.reserve(channels);
    for (int c = 0; c < channels; ++c)
    {
        buffers.channels.push_back(std::make_unique<double[]>(frames));
        buffers.pointers.push_back(buffers.channels.back().get());
    }
    return buffers;
}

void ClearChannelBuffers(double* const* buffers, int frames, int channels)
{
    if (buffers == nullptr || frames <= 0) return;
    for (int c = 0; c < channels; ++c)
        if (buffers[c] != nullptr) std::fill_n(buffers[c], frames, 0.0);
}

void CopyChannel(const double* source, double* destination, int frames, int offset)
{
    if (source == nullptr || destination == nullptr || frames <= 0) return;
    // Only the destination is shifted: 64 frames at offset 16 fill samples 16 to 79.
    std::copy_n(source, frames, destination + offset);
}

void FreeChannelBuffers(ChannelBuffers& buffers, int /*channels: the owner frees every channel it holds*/)
{
    buffers.pointers.clear();
    buffers.channels.clear();
}
