// Moving mean of x² + y² over a rectangular window, kept as a running sum.
#pragma once

#include <algorithm>
#include <vector>

class MeanSquareWindow
{
public:
    // Sizes the buffer for windows of up to `capacity` samples; the only call that allocates. Set-up thread.
    void Prepare(int capacity);
    // A stepped window refreshes its mean only once a step, (1 - overlap) × N samples (rounded) plus one; otherwise
    // every sample.
    void SetStepped(bool stepped) { stepped_ = stepped; }

    // N := int(window × fs), at least 1 and at most the prepared capacity. Halving measures (x² + y²) / 2, the mean
    // square of a pair. Clears the running state; allocates nothing. Set-up thread, under the owner's exclusion.
    void Setup(double windowSeconds, double overlap, double sampleRate, bool halving);

    // One sample pair (audio thread).
    void Process(double x, double y)
    {
        const double d = x * x + y * y;
        Push(halving_ ? d * 0.5 : d);
    }

    // One sample's energy, already summed over the inputs (audio thread).
    void Push(double energy)
    {
        double& slot = buffer_[static_cast<std::size_t>(position_)];
        // Until the first wrap the slots hold nothing that entered the sum, so nothing leaves.
        const double leaving = full_ ? slot : 0.0;
        slot = energy;
        sum_ = std::max(sum_ + (energy - leaving), 0.0);
        if (++position_ == length_)
        {
            position_ = 0;
            full_ = true;
        }
        if (!stepped_)
        {
            mean_ = sum_ * inverseLength_;
        }
        else if (++stepCounter_ > stepLength_)
        {
            stepCounter_ = 0;
            mean_ = sum_ * inverseLength_;
        }
    }

    // The running sum over N, so it rises from 0 while the window first fills.
    double Mean() const { return mean_; }
    int Length() const { return length_; }
    int Capacity() const { return static_cast<int>(buffer_.size()); }

    // Empties the window; the settings stay. Audio or set-up thread.
    void Reset();

private:
    std::vector<double> buffer_ = std::vector<double>(1, 0.0);
    int length_ = 1;
    double inverseLength_ = 1.0;
    int stepLength_ = 0;
    bool halving_ = false;
    bool stepped_ = false;
    int position_ = 0;
    bool full_ = false;
    int stepCounter_ = 0;
    double sum_ = 0.0;
    double mean_ = 0.0;
};
