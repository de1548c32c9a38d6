// The fixed-size records the display feeds hand to the editor's oscilloscope, spectrum and peak-level controls.
#pragma once

#include <cstdint>

struct ScopeFrame
{
    static constexpr std::int32_t kTag = 7;
    static constexpr int kChannels = 8;
    static constexpr int kMaxPoints = 1378;
    std::int32_t ctrlTag = -1;
    std::int32_t channels = kChannels;
    std::int32_t reserved = 0;
    float points[kChannels][kMaxPoints] = {}; // 0 input, 1 side chain, 2 output
    std::int32_t pointCount = 0;
    std::int32_t sweepSamples = 0;
    float decimation = -1.0f; // -1: no data
    std::uint8_t flag = 0;
    std::uint8_t pad[3] = {};
    std::int32_t writePosition = -1; // >= 0: move the write cursor there, no data
};
static_assert(sizeof(ScopeFrame) == 44128);

struct SpectrumFrame
{
    static constexpr std::int32_t kTag = 8;
    static constexpr int kChannels = 3;
    static constexpr int kSize = 4096;
    std::int32_t ctrlTag = -1;
    std::int32_t channels = kChannels;
    std::int32_t reserved = 0;
    float samples[kChannels][kSize] = {}; // 0 input, 1 side chain, 2 output
    std::int32_t count = kSize;
    std::int32_t frameSize = kSize;
    float sampleRate = -1.0f; // -1: no data
    std::uint8_t flag = 0;
    std::uint8_t pad[7] = {};
};
static_assert(sizeof(SpectrumFrame) == 49184);

struct PeakLevelPoint
{
    static constexpr std::int32_t kTag = 9;
    static constexpr int kValues = 5;
    std::int32_t ctrlTag = -1;
    std::int32_t valuesPerPoint = kValues;
    std::int32_t reserved = 0;
    float outputPeak = 0.0f;
    float inputPeak = 0.0f;
    float value2 = 1.0f;
    float value3 = 0.0f;
    float ceiling = 1.0f;
    std::int32_t pointCount = 1;
    std::int32_t pointCount2 = 1;
    float sampleRate = 0.0f;
    std::uint8_t flag = 0;
    std::uint8_t pad[3] = {};
    std::int32_t unused = 0;
};
static_assert(sizeof(PeakLevelPoint) == 52);
