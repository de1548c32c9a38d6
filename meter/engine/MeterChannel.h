// One level meter: a pair of samples in, a peak, RMS, loudness, VU or PPM reading with rise, hold and fall out.
#pragma once

#include "meter/engine/Decibels.h"
#include "meter/engine/InputDelay.h"
#include "meter/engine/KWeightingStage.h"
#include "meter/engine/MeanSquareWindow.h"
#include "meter/engine/PeakHoldFollower.h"
#include "meter/engine/PpmDetector.h"
#include "meter/engine/VuBallistics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <emmintrin.h>

class MeterChannel
{
public:
    // What the channel measures of its two inputs x and y.
    enum class Type
    {
        MeanSquare = 0,        // √(mean of x² + y²) over the window; only the constructed default
        Rms = 1,               // √(mean of (x² + y²)/2) over the window
        LoudnessMomentary = 2, // BS.1770 loudness of the window as a linear level (the short window)
        LoudnessShortTerm = 3, // the same over the long window
        Vu = 4,                // VU needle model; the window argument is its time
        Peak = 6,              // max(|x|, |y|)
        Ppm = 8,               // quasi-peak programme meter
    };

    // Which inputs count. The measures of a pair (RMS, VU, PPM) see the chosen input on both sides; the others see
    // the other input as silence.
    enum class Selection
    {
        Both,
        First,
        Second,
    };

    // The meter plug-in's build delays its inputs by up to a second. The channel strip's has no delay, moves its
    // window readings only once a step (100 ms for loudness) and feeds a trailing follower after every measurement.
    enum class Variant
    {
        Meter,
        Strip,
    };

    // Windows up to this long are measured without allocating; longer ones are cut to it.
    static constexpr double kLongestWindowSeconds = 3.0;
    // Longest input delay of the meter build.
    static constexpr double kLongestDelaySeconds = 1.0;

    // Processing modes 0 "Stereo", 1 "Left", 2 "Right", 3 "Mid", 4 "Side": mid and side arrive as the first and
    // second input.
    static Selection SelectionOf(int processingMode);

    // Sets the channel up as a mean-square meter at 44.1 kHz; owners set it up again before the first sample.
    explicit MeterChannel(Variant variant = Variant::Meter);

    // Sizes the buffers (the longest window, the longest delay) for sample rates up to this one; the only call that
    // allocates. An owner whose rate may rise while blocks run (oversampling) calls it with the highest first.
    // Set-up thread.
    void Prepare(double highestSampleRate);

    // Configures everything and clears the running state. Times in seconds, offset in dB (the reading is scaled by
    // 10^(-offset/20)), delay in ms. Prepares the buffers anew only for a rate above the prepared one, so a new type,
    // delay or lower rate allocates nothing. Set-up thread, under the owner's exclusion from a running block.
    void Setup(double windowSeconds, double attackSeconds, double holdSeconds, double releaseSeconds, double offsetDb,
               double sampleRate, Type type, double delayMs);

    // One sample pair (audio thread). Always inlined, so that an owner's loop runs two channels side by side.
    [[gnu::always_inline]] void Process(double x, double y, Selection selection)
    {
        x = delay_[0].Process(x);
        y = delay_[1].Process(y);
        if (selection == Selection::First) y = copiesSelected_ ? x : 0.0;
        if (selection == Selection::Second) x = copiesSelected_ ? y : 0.0;
        Follow(Measure(x, y, selection));
        if (variant_ == Variant::Strip) follower_.Process(linearOffset_ * level_);
    }

    // One meter's share of a block: n sample pairs from x and y.
    struct BlockJob
    {
        MeterChannel* meter;
        const double* x;
        const double* y;
        Selection selection;
    };
    // A set of meters, each over its n sample pairs: the same as n calls of Process on each (audio
    // thread). The strip's VU readings without delay run as tight loops with the measure chosen once; every other
    // meter steps through Process.
    static void ProcessBlocks(const BlockJob* jobs, int count, int n);
    void ProcessBlock(const double* x, const double* y, int n, Selection selection)
    {
        const BlockJob job{this, x, y, selection};
        ProcessBlocks(&job, 1, n);
    }

    // Two meters of one type over n sample pairs, each with both inputs counting: the first on (ax, ay), the second
    // on (bx, by); each sample's Reading() goes to ra and rb. The same as n calls of Process and Reading on each,
    // with the measure chosen once and the two recursions side by side (audio thread).
    static void ProcessRuns(MeterChannel& a, MeterChannel& b, const double* ax, const double* ay, const double* bx,
                            const double* by, int n, double* __restrict ra, double* __restrict rb);

    // Two VU meters without delay as one vector, for an owner's loop that steps them side by side: the first meter in
    // the low lane, the second in the high one. Begin takes their state (false when either is not such a meter), Step
    // is Process and Reading on both, End hands the state back. Audio thread.
    struct VuPair
    {
        VuBallistics::Lanes vu;
        __m128d maximum, level, offset;
    };
    static bool BeginVuPair(const MeterChannel& a, const MeterChannel& b, VuPair& pair);
    [[gnu::always_inline]] static __m128d StepVuPair(VuPair& pair, __m128d x, __m128d y)
    {
        pair.level = VuBallistics::ProcessLanes(pair.vu, x, y);
        // max(level, maximum) is std::max(maximum, level): the maximum stays unless the level exceeds it.
        pair.maximum = _mm_max_pd(pair.level, pair.maximum);
        return _mm_mul_pd(pair.offset, pair.level);
    }
    static void EndVuPair(const VuPair& pair, MeterChannel& a, MeterChannel& b);

    // The ballistic value after the last sample, linear; the owners read it as LinearOffset() × Current().
    double Current() const { return current_; }
    // The largest ballistic value since the last Reset.
    double Maximum() const { return maximum_; }
    double LinearOffset() const { return linearOffset_; }
    double Reading() const { return linearOffset_ * current_; }

    // Owners rest the reading at 0 while the input is silent; the ballistics keep their state.
    void ClearCurrent() { current_ = 0.0; }
    // Clears the running state; the configuration and the delay lines stay.
    void Reset();
    // As Reset but the maximum stays, and the trailing follower comes to rest.
    void SoftReset();

    // The strip's trailing follower: its owner sets it up and reads it.
    PeakHoldFollower& Follower() { return follower_; }
    const PeakHoldFollower& Follower() const { return follower_; }
    // The trailing follower's output in dB; minus infinity at 0.
    double ValueDb() const { return std::log(follower_.Output()) * kDbPerNeper; }

    Type GetType() const { return type_; }
    double SampleRate() const { return sampleRate_; }
    double PreparedSampleRate() const { return preparedRate_; }
    int DelaySamples() const { return delay_[0].Delay(); }
    int WindowLength() const { return window_.Length(); }

private:
    void ClearMeasurement();
    bool VuRunsAsBlock() const
    {
        return type_ == Type::Vu && followsInput_ && variant_ == Variant::Strip && delay_[0].Delay() == 0 &&
               delay_[1].Delay() == 0;
    }
    // A VU meter's share of a block: its two inputs after the selection.
    struct VuJob
    {
        MeterChannel* meter;
        const double* x;
        const double* y;
    };
    static constexpr int kMaxVuJobs = 4;
    // Samples of the needle loop between two follower runs.
    static constexpr int kVuChunk = 128;
    template <int K> static void ProcessVuBlocks(const VuJob* jobs, int count, int n);

    bool VuRunsAsPair() const
    {
        return type_ == Type::Vu && followsInput_ && variant_ == Variant::Meter && delay_[0].Delay() == 0 &&
               delay_[1].Delay() == 0;
    }
    // One step of Process with both inputs counting, the measure fixed; returns the reading.
    template <Type T> [[gnu::always_inline]] double StepAs(double x, double y)
    {
        x = delay_[0].Process(x);
        y = delay_[1].Process(y);
        Follow(MeasureAs<T>(x, y, Selection::Both));
        if (variant_ == Variant::Strip) follower_.Process(linearOffset_ * level_);
        return Reading();
    }
    template <Type T>
    static void RunsAs(MeterChannel& __restrict a, MeterChannel& __restrict b, const double* ax, const double* ay,
                       const double* bx, const double* by, int n, double* __restrict ra, double* __restrict rb)
    {
        for (int i = 0; i < n; ++i)
        {
            ra[i] = a.StepAs<T>(ax[i], ay[i]);
            rb[i] = b.StepAs<T>(bx[i], by[i]);
        }
    }

    // The window types (RMS, loudness) of RunsAs in passes over a stretch of both meters: the delays and the energies,
    // the windows' running sums, the square roots packed, then the ballistics and readings.
    template <Type T>
    static void WindowRunsAs(MeterChannel& __restrict a, MeterChannel& __restrict b, const double* ax, const double* ay,
                             const double* bx, const double* by, int n, double* __restrict ra, double* __restrict rb);
    static constexpr int kWindowChunk = 64;

    double Measure(double x, double y, Selection selection)
    {
        switch (type_)
        {
        case Type::MeanSquare:
        case Type::Rms:
            return MeasureAs<Type::Rms>(x, y, selection);
        case Type::LoudnessMomentary:
        case Type::LoudnessShortTerm:
            return MeasureAs<Type::LoudnessMomentary>(x, y, selection);
        case Type::Vu:
            return MeasureAs<Type::Vu>(x, y, selection);
        case Type::Peak:
            return MeasureAs<Type::Peak>(x, y, selection);
        case Type::Ppm:
            return MeasureAs<Type::Ppm>(x, y, selection);
        }
        return 0.0;
    }

    // One measurement of a type; the mean-square types share Rms and the loudness ones LoudnessMomentary, as their
    // steps differ only in settings.
    template <Type T> double MeasureAs(double x, double y, Selection selection)
    {
        if constexpr (T == Type::Rms)
        {
            window_.Process(x, y);
            return std::sqrt(window_.Mean());
        }
        else if constexpr (T == Type::LoudnessMomentary)
        {
            // Both inputs through the two stages as one pair; an input left out stays silent after its filter.
            const __m128d weighted =
                _mm_and_pd(highPass_.Process(shelf_.Process(_mm_set_pd(y, x))), KeepMask(selection));
            const __m128d squares = _mm_mul_pd(weighted, weighted);
            window_.Push(_mm_cvtsd_f64(_mm_add_sd(squares, _mm_unpackhi_pd(squares, squares))));
            // 10^((10·log10(mean) - 0.691) / 20) = √mean · 10^(-0.691/20)
            return std::sqrt(window_.Mean()) * loudnessGain_;
        }
        else if constexpr (T == Type::Vu)
        {
            vu_.Process(x, y);
            return vu_.Reading();
        }
        else if constexpr (T == Type::Peak)
        {
            return std::max(std::abs(x), std::abs(y));
        }
        else
        {
            static_assert(T == Type::Ppm);
            return ppm_.Process(x, y);
        }
    }

    // Rise toward a higher value, hold it for the hold length, then fall toward the input. Free of branches, as the
    // comparison goes either way at random on noise; SSE2 is part of every x86-64.
    void Follow(double v)
    {
        if (followsInput_)
        {
            level_ = v;
        }
        else
        {
            // The hold test needs only the count so far, which leaves the comparison alone between one level and the
            // next.
            const int counted = std::min(samplesSincePeak_ + 1, holdLength_ + 1);
            const __m128d pastHold = _mm_castsi128_pd(_mm_set1_epi64x(counted > holdLength_ ? -1 : 0));
            const __m128d value = _mm_set_sd(v);
            const __m128d level = _mm_set_sd(level_);
            const __m128d up = _mm_cmpgt_sd(value, level);
            const __m128d distance = _mm_sub_sd(level, value);
            const __m128d risen = _mm_add_sd(_mm_mul_sd(distance, _mm_set_sd(rise_)), value);
            const __m128d fallen = _mm_add_sd(_mm_mul_sd(distance, _mm_set_sd(fall_)), value);
            level_ = _mm_cvtsd_f64(Blend(up, risen, Blend(pastHold, fallen, level)));
            samplesSincePeak_ = (_mm_movemask_pd(up) & 1) != 0 ? 0 : counted;
        }
        maximum_ = std::max(maximum_, level_);
        current_ = level_;
    }

    // Lanes of the inputs that count: the first in the low lane, the second in the high one.
    static __m128d KeepMask(Selection selection)
    {
        const std::int64_t first = selection == Selection::Second ? 0 : -1;
        const std::int64_t second = selection == Selection::First ? 0 : -1;
        return _mm_castsi128_pd(_mm_set_epi64x(second, first));
    }

    // a where the mask is set, else b.
    static __m128d Blend(__m128d mask, __m128d a, __m128d b)
    {
        return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
    }

    Variant variant_;
    Type type_ = Type::MeanSquare;
    bool copiesSelected_ = false;
    double sampleRate_ = 0.0;
    double preparedRate_ = 0.0;
    double rise_ = 0.0;
    double fall_ = 0.0;
    int holdLength_ = 0;
    // Instant rise and fall without hold: the ballistic value is the measured one.
    bool followsInput_ = false;
    // Counts up from the last rise to one past the hold length; the value falls once it is past the hold.
    int samplesSincePeak_ = 0;
    double level_ = 0.0;
    double maximum_ = 0.0;
    double current_ = 0.0;
    double linearOffset_ = 1.0;
    double loudnessGain_ = 1.0;

    std::array<InputDelay, 2> delay_;
    KWeightingStage shelf_;
    KWeightingStage highPass_;
    MeanSquareWindow window_;
    VuBallistics vu_;
    PpmDetector ppm_;
    PeakHoldFollower follower_;
};
