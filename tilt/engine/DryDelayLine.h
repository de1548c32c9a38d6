// Delay of the unfiltered signal by the filter's latency.
#pragma once

#include <algorithm>
#include <cassert>
#include <vector>

// A ring of fixed capacity written every sample; the output is read `length` samples behind the write
// position, which always lies inside the ring. A new length therefore reads the true past at once.
// The longest delay leaves room for the largest block: length + n never exceeds the capacity.
class DryDelayLine
{
public:
    static constexpr int kCapacity = 32768; // samples, a power of two
    static constexpr int kMaxBlock = 4096;  // samples per call of the block step
    static constexpr int kMaxLength = kCapacity - kMaxBlock;

    // Set-up (allocates): zeroed, length 0 (no delay).
    void allocate()
    {
        buffer_.assign(kCapacity, 0.0);
        write_ = 0;
        length_ = 0;
    }

    // Any thread that owns the line, no allocation: the delay in samples, held within 0..kMaxLength.
    void setLength(int samples) { length_ = std::clamp(samples, 0, kMaxLength); }
    int length() const { return length_; }

    double process(double x)
    {
        const double y = length_ == 0 ? x : buffer_[(write_ - length_) & kMask];
        buffer_[write_] = x;
        write_ = (write_ + 1) & kMask;
        return y;
    }

    // n samples in place, the same as n calls of process. The new samples are stored first: reads then find
    // them where the delay is shorter than n, and the old ones elsewhere.
    void process(double* samples, int n)
    {
        assert(n <= kMaxBlock);
        write(samples, n);
        read(samples, n);
        write_ = (write_ + n) & kMask;
    }

private:
    static constexpr int kMask = kCapacity - 1;

    // Copies between samples and the ring from ring position `at` on, in at most two stretches.
    template <typename Copy> void ring(int at, int n, Copy copy)
    {
        at &= kMask;
        const int first = std::min(n, kCapacity - at);
        copy(at, 0, first);
        if (first < n) copy(0, first, n - first);
    }
    void write(const double* samples, int n)
    {
        ring(write_, n, [&](int at, int from, int count) { std::copy_n(samples + from, count, &buffer_[at]); });
    }
    void read(double* samples, int n)
    {
        if (length_ == 0) return;
        ring(write_ - length_, n, [&](int at, int to, int count) { std::copy_n(&buffer_[at], count, samples + to); });
    }

    std::vector<double> buffer_;
    int write_ = 0;
    int length_ = 0;
};
