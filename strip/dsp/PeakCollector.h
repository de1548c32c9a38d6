// Decimates eight channels for the oscilloscope: each point is the signed sample of largest magnitude among N.
#pragma once

#include <array>
#include <cmath>

class PeakCollector
{
public:
    static constexpr int kChannels = 8;

    void SetDecimation(int n)
    {
        samplesPerPoint_ = n < 1 ? 1 : n;
        count_ = 0;
    }
    int Decimation() const { return samplesPerPoint_; }

    // Audio thread: true when the frame finished a point (the frame belongs to it); the first sample wins ties.
    bool Process(const std::array<float, kChannels>& frame)
    {
        const bool finished = ++count_ >= samplesPerPoint_;
        if (finished) count_ = 0;
        for (int c = 0; c < kChannels; ++c)
        {
            if (std::fabs(frame[c]) > largest_[c])
            {
                largest_[c] = std::fabs(frame[c]);
                held_[c] = frame[c];
            }
        }
        if (finished)
        {
            output_ = held_;
            held_.fill(0.0f);
            largest_.fill(0.0f);
        }
        return finished;
    }

    float Output(int channel) const { return output_[channel]; }

private:
    int samplesPerPoint_ = 1;
    int count_ = 0;
    std::array<float, kChannels> held_{};
    std::array<float, kChannels> largest_{};
    std::array<float, kChannels> output_{};
};
