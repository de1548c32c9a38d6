// Delay of the unfiltered signal by the filter's latency.
#pragma once

#include <algorithm>
#include <vector>

// A ring of fixed capacity written every sample; the output is read `length` samples behind the write
// position, which always lies inside the ring. A new length therefore reads the true past at once.
class DryDelayLine
{
public:
    static constexpr int kCapacity = 32768; // samples, a power of two

    // Set-up (allocates): zeroed, length 0 (no delay).
    void allocate()
    {
        buffer_.assign(kCapacity, 0.0);
        write_ = 0;
        length_ = 0;
    }

    // Any thread that owns the line, no allocation: the delay in samples, held within 0..capacity.
    void setLength(int samples) { length_ = std::clamp(samples, 0, kCapacity); }
    int length() const { return length_; }

    double process(double x)
    {
        const double y = length_ == 0 ? x : buffer_[(write_ - length_) & kMask];
        buffer_[write_] = x;
        write_ = (write_ + 1) & kMask;
        return y;
    }

private:
    static constexpr int kMask = kCapacity - 1;

    std::vector<double> buffer_;
    int write_ = 0;
    int length_ = 0;
};
