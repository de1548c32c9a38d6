// A fixed delay line of up to 2048 samples; a length of 0 passes the signal through.
#pragma once

#include <algorithm>
#include <array>

class DelayRing
{
public:
    static constexpr int kCapacity = 2048;

    // Set-up or parameter path, under the owner's exclusion from a running block. The wanted delay is held to
    // 0..kCapacity and the position to the new length, so a ring that gets shorter never reads past its end.
    void SetLength(int wanted)
    {
        length_ = std::clamp(wanted, 0, kCapacity);
        if (position_ >= length_) position_ = 0;
    }
    // Clears the history and sets the length.
    void Reset(int wanted)
    {
        buffer_.fill(0.0);
        position_ = 0;
        SetLength(wanted);
    }
    int Length() const { return length_; }
    int Position() const { return position_; }

    // Audio thread: returns the sample written Length() calls ago.
    double Process(double x)
    {
        if (length_ == 0) return x;
        const double y = buffer_[position_];
        buffer_[position_] = x;
        if (++position_ >= length_) position_ = 0;
        return y;
    }
    // Audio thread: n calls of Process whose results are not wanted, written a stretch at a time.
    void Write(const double* x, int n)
    {
        if (length_ == 0) return;
        while (n > 0)
        {
            const int k = std::min(n, length_ - position_);
            std::copy_n(x, k, buffer_.begin() + position_);
            x += k;
            n -= k;
            position_ += k;
            if (position_ >= length_) position_ = 0;
        }
    }

    // Audio thread: n samples, the same as n calls of Process, from x into y (which must not overlap). The first
    // samples out come from the ring, the rest from x, and the ring keeps the last Length() samples of x.
    void ProcessBlock(const double* x, double* y, int n)
    {
        const int fromRing = std::min(length_, n);
        const int first = std::min(fromRing, length_ - position_);
        std::copy_n(buffer_.begin() + position_, first, y);
        std::copy_n(buffer_.begin(), fromRing - first, y + first);
        std::copy_n(x, n - fromRing, y + fromRing);
        if (length_ == 0) return;
        const int kept = std::min(n, length_);
        const int write = (position_ + (n - kept) % length_) % length_;
        const int tail = std::min(kept, length_ - write);
        std::copy_n(x + (n - kept), tail, buffer_.begin() + write);
        std::copy_n(x + (n - kept) + tail, kept - tail, buffer_.begin());
        position_ = write + kept >= length_ ? write + kept - length_ : write + kept;
    }

private:
    std::array<double, kCapacity> buffer_{};
    int length_ = 0;
    int position_ = 0;
};
