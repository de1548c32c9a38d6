// The host bypass: the input delayed by the plug-in's reported latency, so a bypassed track stays in time.
#pragma once

#include "framework/plugin/IPlugProcessor.h"

#include <vector>

class BypassDelay
{
public:
    // Set-up, never on the audio thread: room for `channels`, a delay of up to `maxDelay` samples and blocks of up to
    // `maxFrames` (a whole block is written before it is read).
    void Resize(int channels, int maxDelay, int maxFrames);
    int MaxDelay() const { return mMaxDelay; }

    // Audio thread, every block whether bypassed or not, so the line is full when the bypass starts. Records
    // `inputs` and, when `outputs` is given, writes the input of `delay` samples ago (cut to MaxDelay) into them;
    // an output past the last input takes the last input.
    void Process(sample* const* inputs, int nInputs, sample* const* outputs, int nOutputs, int frames, int delay);

private:
    int mSize = 1;
    int mMaxDelay = 0;
    int mWrite = 0;
    std::vector<std::vector<sample>> mLines;
};
