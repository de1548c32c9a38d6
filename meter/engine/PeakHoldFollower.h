// Attack, hold and release follower that smooths a level for needles, overload lamps and gain-reduction displays.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

class PeakHoldFollower
{
public:
    enum class State
    {
        Idle = 0,
        Holding = 1,
        Releasing = 4,
    };

    // Reference base of the time constants: the distance to the input shrinks tenfold (20 dB) every time t.
    static constexpr double kDecadeBase = 10.0;
    // A value below this is taken as silence, so that a released follower settles at exactly 0.
    static constexpr double kFloor = 1e-8;

    // Times in seconds; a time of 0 makes that phase instant. Set-up: any thread, under the owner's exclusion.
    void Setup(double attackSeconds, double holdSeconds, double releaseSeconds, double sampleRate,
               double base = kDecadeBase);
    // An inverted follower is fed a gain and holds the reduction 1 - min(gain, 1) like a peak.
    void SetInverted(bool inverted) { inverted_ = inverted; }

    // One sample (audio thread); returns the output, the value or 1 - value when inverted.
    double Process(double x)
    {
        Step(Rectify(x), value_, maximum_, holdCounter_, state_);
        return Output();
    }

    // n samples, the same as n calls of Process; the phase and level stay in registers across the loop (audio
    // thread).
    void ProcessBlock(const double* x, int n)
    {
        if (inverted_)
            Run<true, false>(x, 1, n, nullptr);
        else
            Run<false, false>(x, 1, n, nullptr);
    }
    // n samples read `stride` apart, the same as n calls of Process, with each call's output written to outputs[i]
    // unless outputs is null (audio thread).
    void ProcessBlock(const double* x, int stride, int n, double* outputs)
    {
        if (outputs == nullptr)
        {
            if (inverted_)
                Run<true, false>(x, stride, n, nullptr);
            else
                Run<false, false>(x, stride, n, nullptr);
        }
        else if (inverted_)
            Run<true, true>(x, stride, n, outputs);
        else
            Run<false, true>(x, stride, n, outputs);
    }

    // One follower's share of ProcessSideBySide: n samples read `stride` apart, each output to outputs[i] unless
    // outputs is null.
    struct Job
    {
        PeakHoldFollower* follower;
        const double* x;
        int stride;
        double* outputs;
    };
    static constexpr int kMaxSideBySide = 4;
    // Followers over the same n samples, stepped side by side so that their recursions overlap: the same as each
    // job's ProcessBlock in job order, where a job may read the outputs of an earlier one (audio thread).
    static void ProcessSideBySide(const Job* jobs, int count, int n)
    {
        bool sameInversion = true;
        for (int k = 1; k < count; ++k)
            sameInversion = sameInversion && jobs[k].follower->inverted_ == jobs[0].follower->inverted_;
        if (count > kMaxSideBySide || !sameInversion)
        {
            for (int k = 0; k < count; ++k)
                jobs[k].follower->ProcessBlock(jobs[k].x, jobs[k].stride, n, jobs[k].outputs);
            return;
        }
        const bool inverted = count > 0 && jobs[0].follower->inverted_;
        switch (count)
        {
        case 1:
            jobs[0].follower->ProcessBlock(jobs[0].x, jobs[0].stride, n, jobs[0].outputs);
            break;
        case 2:
            inverted ? RunSideBySide<2, true>(jobs, n) : RunSideBySide<2, false>(jobs, n);
            break;
        case 3:
            inverted ? RunSideBySide<3, true>(jobs, n) : RunSideBySide<3, false>(jobs, n);
            break;
        case 4:
            inverted ? RunSideBySide<4, true>(jobs, n) : RunSideBySide<4, false>(jobs, n);
            break;
        default:
            break;
        }
    }

    double Output() const { return inverted_ ? 1.0 - value_ : value_; }
    // The followed level in the follower's own sense: for an inverted follower, the amount below 1.
    double Value() const { return value_; }
    // The largest input (after inversion) since the last Clear or ClearMaximum.
    double Maximum() const { return maximum_; }
    State GetState() const { return state_; }
    // The share of the distance to the input kept each step of the release.
    double ReleaseFactor() const { return release_; }
    bool Inverted() const { return inverted_; }

    // Forces the followed level, leaving the phase; owners use it to rest a follower while the input is silent.
    void SetValue(double value) { value_ = value; }
    // Back to idle at 0; the maximum is kept.
    void Rest()
    {
        value_ = 0.0;
        state_ = State::Idle;
    }
    void ClearMaximum() { maximum_ = 0.0; }
    // Value, maximum and phase back to 0; the times and the inversion stay.
    void Clear()
    {
        Rest();
        ClearMaximum();
        holdCounter_ = 0;
    }

private:
    double Rectify(double x) const
    {
        const double a = std::abs(x);
        return inverted_ ? 1.0 - std::min(a, 1.0) : a;
    }

    // One step on a rectified input.
    [[gnu::always_inline]] void Step(double a, double& value, double& maximum, int& holdCounter, State& state) const
    {
        maximum = std::max(maximum, a);
        if (a > value)
        {
            holdCounter = 0;
            state = State::Holding;
            value = (value - a) * attack_ + a;
        }
        else if (state == State::Holding)
        {
            if (++holdCounter > holdLength_)
            {
                state = State::Releasing;
                value = (value - a) * release_ + a;
            }
        }
        else if (state == State::Releasing)
        {
            value = (value - a) * release_ + a;
        }
        if (value < kFloor) value = 0.0;
    }

    // The block loop, made once for each inversion and output choice so that neither is tested per sample.
    template <bool kInverted, bool kOutputs> void Run(const double* x, int stride, int n, double* outputs)
    {
        if (!kOutputs && HoldsThrough<kInverted>(x, stride, n)) return;
        double value = value_;
        double maximum = maximum_;
        int holdCounter = holdCounter_;
        State state = state_;
        for (int i = 0; i < n; ++i)
        {
            const double a = std::abs(x[static_cast<std::ptrdiff_t>(i) * stride]);
            Step(kInverted ? 1.0 - std::min(a, 1.0) : a, value, maximum, holdCounter, state);
            if constexpr (kOutputs) outputs[i] = kInverted ? 1.0 - value : value;
        }
        value_ = value;
        maximum_ = maximum;
        holdCounter_ = holdCounter;
        state_ = state;
    }

    // A follower holding its level through a block that never reaches it only counts the hold and takes the block's
    // largest input into its maximum; the test and the maximum run in vectors. Holding a level at or above the floor,
    // every input at most that level (a NaN is not) and the hold not running out: false, nothing changed, otherwise.
    // All inputs are then ordinary numbers of at least 0, so their largest is the same in any order.
    template <bool kInverted> bool HoldsThrough(const double* x, int stride, int n)
    {
        if (state_ != State::Holding || !(value_ >= kFloor) || holdCounter_ > holdLength_ - n) return false;
        const double value = value_;
        int above = 0;
        double largest = 0.0;
        for (int i = 0; i < n; ++i)
        {
            const double m = std::abs(x[static_cast<std::ptrdiff_t>(i) * stride]);
            const double a = kInverted ? 1.0 - std::min(m, 1.0) : m;
            above += a <= value ? 0 : 1;
            largest = a > largest ? a : largest;
        }
        if (above != 0) return false;
        maximum_ = std::max(maximum_, largest);
        holdCounter_ += n;
        return true;
    }

    template <int K, bool kInverted> static void RunSideBySide(const Job* jobs, int n)
    {
        std::array<double, K> value, maximum;
        std::array<int, K> holdCounter;
        std::array<State, K> state;
        for (int k = 0; k < K; ++k)
        {
            const PeakHoldFollower& f = *jobs[k].follower;
            value[k] = f.value_;
            maximum[k] = f.maximum_;
            holdCounter[k] = f.holdCounter_;
            state[k] = f.state_;
        }
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < K; ++k)
            {
                const Job& job = jobs[k];
                const double a = std::abs(job.x[static_cast<std::ptrdiff_t>(i) * job.stride]);
                job.follower->Step(kInverted ? 1.0 - std::min(a, 1.0) : a, value[k], maximum[k], holdCounter[k],
                                   state[k]);
                if (job.outputs != nullptr) job.outputs[i] = kInverted ? 1.0 - value[k] : value[k];
            }
        for (int k = 0; k < K; ++k)
        {
            PeakHoldFollower& f = *jobs[k].follower;
            f.value_ = value[k];
            f.maximum_ = maximum[k];
            f.holdCounter_ = holdCounter[k];
            f.state_ = state[k];
        }
    }

    double attack_ = 0.0;
    double release_ = 0.0;
    int holdLength_ = 0;
    int holdCounter_ = 0;
    double value_ = 0.0;
    double maximum_ = 0.0;
    State state_ = State::Idle;
    bool inverted_ = false;
};

// Per-sample smoothing factor that shrinks the distance to the target by `base` every `seconds`; 0 s gives 0 (instant).
inline double DecayCoefficient(double seconds, double sampleRate, double base = PeakHoldFollower::kDecadeBase)
{
    const double samples = seconds * sampleRate;
    return samples > 0.0 ? std::pow(base, -1.0 / samples) : 0.0;
}
