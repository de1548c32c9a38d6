// Multichannel sample buffers, one array of doubles per channel, and the fills and copies the processors use on them.
#pragma once

#include <memory>
#include <vector>

// Owns its channels. Like a host's block buffers it does not know its sizes: each call takes counts from its caller,
// who passes the counts of the allocation or smaller ones.
struct ChannelBuffers
{
    std::vector<std::unique_ptr<double[]>> channels;
    std::vector<double*> pointers; // one per channel, in the shape of a host's block buffers

    double* const* Data() const { return pointers.data(); }
    double* operator[](int channel) const { return pointers[channel]; }
};

// `channels` arrays of `frames` samples, zeroed. Set-up thread only: it allocates.
ChannelBuffers AllocChannelBuffers(int frames, int channels);

// Sets samples 0..frames-1 of channels 0..channels-1 to 0; channels without an array are skipped. Audio thread.
void ClearChannelBuffers(double* const* buffers, int frames, int channels);
inline void ClearChannelBuffers(const ChannelBuffers& buffers, int frames, int channels)
{
    ClearChannelBuffers(buffers.Data(), frames, channels);
}

// Copies `frames` samples from source[0..] to destination[offset..]; nothing when either is null. Audio thread.
void CopyChannel(const double* source, double* destination, int frames, int offset);

// Releases the channels and the pointer array (all of them: the buffer owns every channel). Set-up thread only.
void FreeChannelBuffers(ChannelBuffers& buffers, int channels);
