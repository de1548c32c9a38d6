// The plug-in's own double buffers for one block: host samples are copied in (converted, non-finite samples as 0)
// and copied back out, so the host's inputs are never written and may be the very output buffers.
#pragma once

#include "framework/plugin/IPlugProcessor.h"

#include <cmath>
#include <limits>
#include <vector>

class BlockBuffers
{
public:
    // Set-up, never on the audio thread.
    void Resize(int inputs, int outputs, int frames);
    int Frames() const { return mFrames; }

    sample** Inputs() { return mInputPtrs.data(); }
    sample** Outputs() { return mOutputPtrs.data(); }

    // Audio thread. Fills own inputs [first, first + wanted) from `frames` host samples at `offset`; host channels
    // past `hostChannels`, or a null host array, read as silence. frames <= Frames().
    template <class T> void Import(int first, int wanted, T* const* host, int hostChannels, int offset, int frames)
    {
        for (int c = 0; c < wanted; ++c)
        {
            sample* own = mInputPtrs[first + c];
            const T* from = host && c < hostChannels ? host[c] : nullptr;
            if (!from)
            {
                std::fill_n(own, frames, 0.0);
                continue;
            }
            from += offset;
            // |x| <= max is false for NaN and infinities, and unlike isfinite it vectorises.
            for (int i = 0; i < frames; ++i)
            {
                const sample value = static_cast<sample>(from[i]);
                own[i] = std::fabs(value) <= std::numeric_limits<sample>::max() ? value : 0.0;
            }
        }
    }

    // Audio thread. Writes own outputs [0, hostChannels) into the host's channels at `offset`.
    template <class T> void Export(T* const* host, int hostChannels, int offset, int frames) const
    {
        if (!host) return;
        const int own = static_cast<int>(mOutputs.size());
        for (int c = 0; c < hostChannels; ++c)
        {
            T* to = host[c];
            if (!to) continue;
            to += offset;
            if (c >= own)
            {
                std::fill_n(to, frames, T(0));
                continue;
            }
            const sample* from = mOutputPtrs[c];
            for (int i = 0; i < frames; ++i) to[i] = static_cast<T>(from[i]);
        }
    }

    // Audio thread: silence in every own output.
    void ClearOutputs(int frames);

private:
    int mFrames = 0;
    std::vector<std::vector<sample>> mInputs;
    std::vector<std::vector<sample>> mOutputs;
    std::vector<sample*> mInputPtrs;
    std::vector<sample*> mOutputPtrs;
};
