// A ring buffer per channel, written every block and read only while bypassed.
#include "framework/plugin/BypassDelay.h"

#include <algorithm>

// Records each block into one ring per channel, then reads it back `delay` samples late. Resize
// sizes and empties the rings. Process writes at mWrite, reads relative to that same index and
// only then moves it on, so all channels share one position. Blocks must not exceed the maxFrames
// given to Resize.
void BypassDelay::Resize(int channels, int maxDelay, int maxFrames)
{
    mMaxDelay = std::max(maxDelay, 0);
    mSize = mMaxDelay + std::max(maxFrames, 1);
    mLines.assign(static_cast<std::size_t>(std::max(channels, 0)),
                  std::vector<sample>(static_cast<std::size_t>(mSize)));
    mWrite = 0;
}

void BypassDelay::Process(sample* const* inputs, int nInputs, sample* const* outputs, int nOutputs, int frames,
                          int delay)
{
    const int lines = std::min(nInputs, static_cast<int>(mLines.size()));
    delay = std::clamp(delay, 0, MaxDelay());
    for (int c = 0; c < lines; ++c)
    {
        // In at most two runs: up to the end of the ring, then from its start.
        sample* line = mLines[c].data();
        const int first = std::min(frames, mSize - mWrite);
        std::copy_n(inputs[c], first, line + mWrite);
        std::copy_n(inputs[c] + first, frames - first, line);
    }
    // Runs after every input has been recorded, so outputs may share their buffers with the
    // inputs.
    if (outputs)
    {
        for (int c = 0; c < nOutputs; ++c)
        {
            if (lines == 0)
            {
                std::fill_n(outputs[c], frames, 0.0);
                continue;
            }
            const sample* line = mLines[std::min(c, lines - 1)].data();
            int read = mWrite - delay;
            // With mSize 100, mWrite 10 and delay 30, read is -20 and wraps to 80.
            if (read < 0) read += mSize;
            const int first = std::min(frames, mSize - read);
            std::copy_n(line + read, first, outputs[c]);
            std::copy_n(line, frames - first, outputs[c] + first);
        }
    }
    mWrite = static_cast<int>((mWrite + static_cast<long>(frames)) % mSize);
}
