// Runs the channel strip's chain at 2 or 4 times the host rate: up-samples each host block into buffers of its own,
// lends them to the chain, and down-samples the chain's output back into the host's outputs.
#pragma once

#include "framework/dsp/Downsampler.h"
#include "framework/dsp/Upsampler.h"

#include <array>
#include <cstdint>
#include <vector>

// Factor of an "OS Off/2x/4x"-style index: 0..8 give 1, 2, 4, ..., 256; any other index gives 1.
std::int32_t OversamplingFactor(std::int32_t index);

class Oversampler
{
public:
    // The factors built: 2 and 4 (1 runs the chain at the host rate and needs no resampler).
    static constexpr int kLargestFactor = 4;

    Oversampler() = default;
    // The channel pointer arrays point into the object's own buffers: moving keeps them valid, copying would not.
    Oversampler(const Oversampler&) = delete;
    Oversampler& operator=(const Oversampler&) = delete;
    Oversampler(Oversampler&&) noexcept = default;
    Oversampler& operator=(Oversampler&&) noexcept = default;

    // DSP reset, under the DSP lock (allocates when it rebuilds, so never on the audio thread). Rebuilds every
    // resampler and buffer when the block size, the whole-hertz sample rate, a channel count or the largest factor
    // changed, then selects factor. A maxFactor above 256 changes nothing; one above kLargestFactor prepares
    // kLargestFactor.
    void Setup(int factor, int maxFactor, double sampleRate, int blockSize, int inputChannels, int outputChannels);
    // Parameter change or DSP reset, under the DSP lock: switches to factor unless it is the current one or above the
    // largest prepared; every resampler then starts again from silence. A factor other than 2 or 4 passes the host
    // rate through.
    void SelectFactor(int factor);

    int CurrentFactor() const { return currentFactor_; }
    // Host samples of delay of up- and down-sampling together at the current factor; 0 at the host rate.
    int GetLatency() const;
    // Longest host block the buffers hold: the block size of the last rebuild.
    int BlockCapacity() const { return blockSize_; }

    // Audio thread: up-samples n <= BlockCapacity() host samples of the first nIn inputs into UpsampledInputs() and
    // returns the oversampled frame count, factor * n.
    int Upsample(const double* const* inputs, int n, int nIn) noexcept;
    // Audio thread: down-samples the k = factor * n frames the chain left in OversampledOutputs() into exactly n host
    // samples of the first nOut outputs, from the first block after a switch on; returns n.
    int Downsample(double* const* outputs, int k, int n, int nOut) noexcept;

    // The chain's input and output channel arrays at the oversampled rate.
    double** UpsampledInputs() noexcept { return upPointers_.data(); }
    double** OversampledOutputs() noexcept { return outPointers_.data(); }

    // Destruction or before a new set-up: releases every resampler and buffer.
    void Free();

private:
    struct FactorStage
    {
        std::vector<Upsampler> up;     // one per input channel
        std::vector<Downsampler> down; // one per output channel
    };

    // Index into stages_ of a factor that has resamplers, or -1 for the host rate.
    static int StageOf(int factor);
    void Rebuild(int maxFactor, double sampleRate, int blockSize, int inputChannels, int outputChannels);

    int currentFactor_ = -1;
    int activeFactor_ = 1; // the rate the chain runs at, in host rates: 1, 2 or 4
    int maxFactor_ = 0;
    double sampleRate_ = 0.0;
    int blockSize_ = 0;
    int inputChannels_ = 0;
    int outputChannels_ = 0;
    std::array<FactorStage, 2> stages_; // factors 2 and 4
    std::vector<std::vector<double>> upBuffers_;
    std::vector<std::vector<double>> outBuffers_;
    std::vector<double*> upPointers_;
    std::vector<double*> outPointers_;
};
