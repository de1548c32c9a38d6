// Fixed delay of one meter input, up to the capacity prepared at set-up.
#pragma once

#include <vector>

class InputDelay
{
public:
    // Sizes the line for delays of up to `capacity` samples; the only call that allocates. Set-up thread.
    void Prepare(int capacity);
    // Delay in samples, clamped to 0..capacity; 0 passes the input through. Empties the line; allocates nothing.
    void Setup(int samples);

    // One sample in, the sample of `samples` ago out (audio thread).
    double Process(double x)
    {
        if (delay_ == 0) return x;
        double& slot = line_[static_cast<std::size_t>(position_)];
        const double out = slot;
        slot = x;
        if (++position_ == delay_) position_ = 0;
        return out;
    }

    // n samples as n calls of Process: the input itself without a delay, else `scratch` filled (audio thread).
    const double* ProcessBlock(const double* in, double* __restrict scratch, int n)
    {
        if (delay_ == 0) return in;
        double* const line = line_.data();
        int position = position_;
        for (int i = 0; i < n; ++i)
        {
            scratch[i] = line[position];
            line[position] = in[i];
            if (++position == delay_) position = 0;
        }
        position_ = position;
        return scratch;
    }

    int Delay() const { return delay_; }
    int Capacity() const { return static_cast<int>(line_.size()); }

private:
    std::vector<double> line_;
    int delay_ = 0;
    int position_ = 0;
};
