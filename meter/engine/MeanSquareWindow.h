// Moving mean of x² + y² over a rectangular window, kept as a running sum.
#pragma once

#include <algorithm>
#include <cstddef>
#include <emmintrin.h>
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
    void Process(double x, double y) { Push(Energy(x, y)); }
    // What Process pushes for a pair.
    double Energy(double x, double y) const
    {
        const double d = x * x + y * y;
        return halving_ ? d * 0.5 : d;
    }

    // One sample's energy, already summed over the inputs (audio thread).
    void Push(double energy)
    {
        Run run(*this);
        run.Push(energy);
        run.Store(*this);
    }

    // The running sum over N, so it rises from 0 while the window first fills.
    double Mean() const { return mean_; }
    int Length() const { return length_; }
    int Capacity() const { return static_cast<int>(buffer_.size()); }

    // The running state for a block of pushes, held in registers, as the buffer's stores could otherwise alias it;
    // Store hands it back. Audio thread.
    struct Run
    {
        explicit Run(MeanSquareWindow& w)
            : buffer(w.buffer_.data()), length(w.length_), inverseLength(w.inverseLength_), stepLength(w.stepLength_),
              stepped(w.stepped_), position(w.position_), full(w.full_), stepCounter(w.stepCounter_), sum(w.sum_),
              mean(w.mean_)
        {
        }
        [[gnu::always_inline]] double Push(double energy)
        {
            double& slot = buffer[static_cast<std::size_t>(position)];
            // Until the first wrap the slots hold nothing that entered the sum, so nothing leaves.
            const double leaving = full ? slot : 0.0;
            slot = energy;
            sum = std::max(sum + (energy - leaving), 0.0);
            if (++position == length)
            {
                position = 0;
                full = true;
            }
            if (!stepped)
            {
                mean = sum * inverseLength;
            }
            else if (++stepCounter > stepLength)
            {
                stepCounter = 0;
                mean = sum * inverseLength;
            }
            return mean;
        }
        void Store(MeanSquareWindow& w) const
        {
            w.position_ = position;
            w.full_ = full;
            w.stepCounter_ = stepCounter;
            w.sum_ = sum;
            w.mean_ = mean;
        }
        double* buffer;
        int length;
        double inverseLength;
        int stepLength;
        bool stepped;
        int position;
        bool full;
        int stepCounter;
        double sum;
        double mean;
    };

    // Two windows in step (the same settings, position and phase, as two meters set up and cleared together) pushed
    // as one vector, the first window in the low lane: the same as a Run on each. Audio thread.
    struct PairRun
    {
        static bool InStep(const MeanSquareWindow& a, const MeanSquareWindow& b)
        {
            return a.length_ == b.length_ && a.stepLength_ == b.stepLength_ && a.stepped_ == b.stepped_ &&
                   a.position_ == b.position_ && a.full_ == b.full_ && a.stepCounter_ == b.stepCounter_;
        }
        PairRun(MeanSquareWindow& a, MeanSquareWindow& b)
            : first(a.buffer_.data()), second(b.buffer_.data()), length(a.length_),
              inverseLength(_mm_set_pd(b.inverseLength_, a.inverseLength_)), stepLength(a.stepLength_),
              stepped(a.stepped_), position(a.position_), full(a.full_), stepCounter(a.stepCounter_),
              sum(_mm_set_pd(b.sum_, a.sum_)), mean(_mm_set_pd(b.mean_, a.mean_))
        {
        }
        // Both windows' energies in, both means out.
        [[gnu::always_inline]] __m128d Push(__m128d energies)
        {
            const auto at = static_cast<std::size_t>(position);
            const __m128d leaving = full ? _mm_set_pd(second[at], first[at]) : _mm_setzero_pd();
            _mm_storel_pd(&first[at], energies);
            _mm_storeh_pd(&second[at], energies);
            // max(0, x) keeps x unless 0 > x, as std::max(x, 0.0) does.
            sum = _mm_max_pd(_mm_setzero_pd(), _mm_add_pd(sum, _mm_sub_pd(energies, leaving)));
            if (++position == length)
            {
                position = 0;
                full = true;
            }
            if (!stepped)
            {
                mean = _mm_mul_pd(sum, inverseLength);
            }
            else if (++stepCounter > stepLength)
            {
                stepCounter = 0;
                mean = _mm_mul_pd(sum, inverseLength);
            }
            return mean;
        }
        void Store(MeanSquareWindow& a, MeanSquareWindow& b) const
        {
            for (MeanSquareWindow* w : {&a, &b})
            {
                w->position_ = position;
                w->full_ = full;
                w->stepCounter_ = stepCounter;
            }
            _mm_storel_pd(&a.sum_, sum);
            _mm_storeh_pd(&b.sum_, sum);
            _mm_storel_pd(&a.mean_, mean);
            _mm_storeh_pd(&b.mean_, mean);
        }
        double* first;
        double* second;
        int length;
        __m128d inverseLength;
        int stepLength;
        bool stepped;
        int position;
        bool full;
        int stepCounter;
        __m128d sum;
        __m128d mean;
    };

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
