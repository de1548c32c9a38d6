// Allocation of the block buffers.
#include "framework/plugin/BlockBuffers.h"

#include <algorithm>

void BlockBuffers::Resize(int inputs, int outputs, int frames)
{
    mFrames = std::max(frames, 1);
    const auto size = static_cast<std::size_t>(mFrames);
    mInputs.assign(static_cast<std::size_t>(std::max(inputs, 0)), std::vector<sample>(size, 0.0));
    mOutputs.assign(static_cast<std::size_t>(std::max(outputs, 0)), std::vector<sample>(size, 0.0));
    mInputPtrs.clear();
    mOutputPtrs.clear();
    for (auto& channel : mInputs) mInputPtrs.push_back(channel.data());
    for (auto& channel : mOutputs) mOutputPtrs.push_back(channel.data());
    // Never an empty array, so the plug-in always gets a valid pointer.
    mInputPtrs.push_back(nullptr);
    mOutputPtrs.push_back(nullptr);
}

void BlockBuffers::ClearOutputs(int frames)
{
    for (auto& channel : mOutputs) std::fill_n(channel.data(), std::min(frames, mFrames), 0.0);
}
