// Set-up and clearing of one level meter.
#include "meter/engine/MeterChannel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{

// BS.1770: loudness = 10·log10(mean square of the weighted signal) - 0.691, which puts a 997 Hz sine of peak 1 in one
// channel at -3.01.
constexpr double kLoudnessOffsetDb = -0.691;
// A loudness window refreshes its reading every 100 ms.
constexpr double kLoudnessStepSeconds = 0.1;

} // namespace

// Modes 1 and 3 measure the first input alone, 2 and 4 the second; every other value, 0 and
// negatives included, measures both.
MeterChannel::Selection MeterChannel::SelectionOf(int processingMode)
{
    switch (processingMode)
    {
    case 1:
    case 3:
        return Selection::First;
    case 2:
    case 4:
        return Selection::Second;
    default:
        return Selection::Both;
    }
}

MeterChannel::MeterChannel(Variant variant) : variant_(variant)
{
    // Stepping goes with the variant: window_.Setup leaves it alone, so this one call holds
    // through every later Setup.
    window_.SetStepped(variant == Variant::Strip);
    Setup(0.0, 0.3, 0.0, 0.3, 0.0, 44100.0, Type::MeanSquare, 0.0);
}

void MeterChannel::Prepare(double highestSampleRate)
{
    // Windows and delays set later are cut to these capacities.
    window_.Prepare(static_cast<int>(kLongestWindowSeconds * highestSampleRate));
    const bool delays = variant_ == Variant::Meter;
    // The strip's lines get capacity 0, so whatever delay Setup asks for is clamped to 0 and the
    // input passes straight through.
    for (InputDelay& line : delay_)
        line.Prepare(delays ? static_cast<int>(kLongestDelaySeconds * highestSampleRate) : 0);
    preparedRate_ = highestSampleRate;
}

void MeterChannel::Setup(double windowSeconds, double attackSeconds, double holdSeconds, double releaseSeconds,
                         double offsetDb, double sampleRate, Type type, double delayMs)
{
    // This has to come before the window and delay set-ups below, which clamp to the prepared
    // capacity. It allocates, so a caller that can't afford that calls Prepare with its highest
    // rate first.
    if (sampleRate > preparedRate_) Prepare(sampleRate);
    sampleRate_ = sampleRate;
    type_ = type;
    // These types take a selected input on both sides. For Rms the halving window then gives (x² +
    // x²) / 2 = x², the input's own mean square.
    copiesSelected_ = type == Type::Rms || type == Type::Vu || type == Type::Ppm;
    // Loudness, VU and PPM set no coefficients below, so values left from an earlier type have to
    // go here or followsInput_ would come out wrong.
    rise_ = 0.0;
    fall_ = 0.0;
    switch (type)
    {
    case Type::MeanSquare:
    case Type::Rms:
        rise_ = DecayCoefficient(attackSeconds, sampleRate);
        fall_ = DecayCoefficient(releaseSeconds, sampleRate);
        // Overlap 1 gives a step length of 0, so even a stepped window refreshes on every sample.
        window_.Setup(windowSeconds, 1.0, sampleRate, type == Type::Rms);
        break;
    case Type::LoudnessMomentary:
    case Type::LoudnessShortTerm:
        // The window length divides here and must be above 0. For 0.4 s the overlap is 0.75; at 48
        // kHz that is N = 19200 and a step length of 4800, so a stepped window refreshes on every
        // 4801st push.
        window_.Setup(windowSeconds, 1.0 - kLoudnessStepSeconds / windowSeconds, sampleRate, false);
        break;
    case Type::Vu:
        vu_.Setup(windowSeconds, 0.0, sampleRate);
        break;
    case Type::Peak:
        rise_ = DecayCoefficient(attackSeconds, sampleRate);
        fall_ = DecayCoefficient(releaseSeconds, sampleRate);
        break;
    case Type::Ppm:
        ppm_.Setup(sampleRate);
        break;
    }
    holdLength_ = static_cast<int>(holdSeconds * sampleRate);
    // Loudness, VU and PPM leave both coefficients at 0, so for them this depends on the hold
    // alone; a hold shorter than one sample truncates to 0.
    followsInput_ = rise_ == 0.0 && fall_ == 0.0 && holdLength_ == 0;
    shelf_.SetupShelf(sampleRate);
    highPass_.SetupHighPass(sampleRate);
    // The offset is taken off the reading: +6 dB scales by about 0.501, -6 dB by about 1.995.
    linearOffset_ = OffsetGain(offsetDb);
    // As a factor on the root of the mean square, about 0.9235, this gives 20·log10(root × gain) =
    // 10·log10(mean) - 0.691.
    loudnessGain_ = DbToGain(kLoudnessOffsetDb);
    // At most a second at this rate; the line's own capacity (none in the strip) clamps further.
    const double delaySamples = std::clamp(delayMs / 1000.0 * sampleRate, 0.0, kLongestDelaySeconds * sampleRate);
    // Fractions of a sample are dropped: 1.5 ms at 44.1 kHz is 66.15 samples and delays by 66.
    for (InputDelay& line : delay_) line.Setup(static_cast<int>(delaySamples));
    Reset();
}

// VU meters are gathered and run last, the others at once in job order. A VU meter may stand in
// the list only once: two jobs of one meter would both start from the same stored state, and the
// later write-back would win.
void MeterChannel::ProcessBlocks(const BlockJob* jobs, int count, int n)
{
    // The slot past kMaxVuJobs leaves room for the copy made below when the count is odd.
    std::array<VuJob, kMaxVuJobs + 1> vu{};
    int vuCount = 0;
    for (int j = 0; j < count; ++j)
    {
        const BlockJob& job = jobs[j];
        // VU jobs beyond kMaxVuJobs are not lost; they go through Process sample by sample like
        // the other types.
        if (job.meter->VuRunsAsBlock() && vuCount < kMaxVuJobs)
        {
            // The VU measures a pair: a selected input stands on both sides (copiesSelected_).
            vu[static_cast<unsigned>(vuCount++)] = {job.meter, job.selection == Selection::Second ? job.y : job.x,
                                                    job.selection == Selection::First ? job.x : job.y};
            continue;
        }
        for (int i = 0; i < n; ++i) job.meter->Process(job.x[i], job.y[i], job.selection);
    }
    // Two needles a vector; a lone one shares its vector with a copy of itself, whose results are dropped.
    if (vuCount == 0) return;
    // With three jobs, slot 3 repeats slot 2 while vuCount stays 3, so the copy fills a lane but
    // is neither followed nor written back.
    if (vuCount % 2 != 0) vu[static_cast<unsigned>(vuCount)] = vu[static_cast<unsigned>(vuCount - 1)];
    // One vector carries up to two needles, two carry up to four. ProcessVuBlocks reaches no job
    // past 2K, so kMaxVuJobs may not exceed 4.
    if (vuCount <= 2)
        ProcessVuBlocks<1>(vu.data(), vuCount, n);
    else
        ProcessVuBlocks<2>(vu.data(), vuCount, n);
}

void MeterChannel::ProcessRuns(MeterChannel& a, MeterChannel& b, const double* ax, const double* ay, const double* bx,
                               const double* by, int n, double* __restrict ra, double* __restrict rb)
{
    // Meters of two types, or one meter twice, step one after the other.
    if (&a == &b || a.type_ != b.type_)
    {
        auto run = [n](MeterChannel& m, const double* x, const double* y, double* r)
        {
            for (int i = 0; i < n; ++i)
            {
                m.Process(x[i], y[i], Selection::Both);
                r[i] = m.Reading();
            }
        };
        // If a and b are the same meter, the second run continues from the state the first one
        // leaves.
        run(a, ax, ay, ra);
        run(b, bx, by, rb);
        return;
    }
    switch (a.type_)
    {
    // The two types share one instantiation because they differ only in the halving, which each
    // window applies itself in Energy. For a steady pair (1, 1) the measured value is 1 for Rms
    // and √2 for MeanSquare.
    case Type::MeanSquare:
    case Type::Rms:
        WindowRunsAs<Type::Rms>(a, b, ax, ay, bx, by, n, ra, rb);
        break;
    case Type::LoudnessMomentary:
    case Type::LoudnessShortTerm:
        WindowRunsAs<Type::LoudnessMomentary>(a, b, ax, ay, bx, by, n, ra, rb);
        break;
    case Type::Vu:
        RunsAs<Type::Vu>(a, b, ax, ay, bx, by, n, ra, rb);
        break;
    case Type::Peak:
        RunsAs<Type::Peak>(a, b, ax, ay, bx, by, n, ra, rb);
        break;
    case Type::Ppm:
        RunsAs<Type::Ppm>(a, b, ax, ay, bx, by, n, ra, rb);
        break;
    }
}

// Each chunk passes through delay, energy, window and root before the followers see it. The
// restrict references require two distinct meters, which ProcessRuns ensures. State is carried in
// the meters, so chunk borders don't show in the readings.
template <MeterChannel::Type T>
void MeterChannel::WindowRunsAs(MeterChannel& __restrict a, MeterChannel& __restrict b, const double* ax,
                                const double* ay, const double* bx, const double* by, int n, double* __restrict ra,
                                double* __restrict rb)
{
    // Each meter's energies, then its measured values in their place.
    alignas(16) std::array<double, kWindowChunk> va, vb;
    // Used only for inputs with a delay; otherwise ProcessBlock returns the input pointer and the
    // scratch stays unwritten.
    std::array<std::array<double, kWindowChunk>, 4> delayed;
    for (int start = 0; start < n; start += kWindowChunk)
    {
        const int length = std::min(kWindowChunk, n - start);
        const double* const xa = a.delay_[0].ProcessBlock(ax + start, delayed[0].data(), length);
        const double* const ya = a.delay_[1].ProcessBlock(ay + start, delayed[1].data(), length);
        const double* const xb = b.delay_[0].ProcessBlock(bx + start, delayed[2].data(), length);
        const double* const yb = b.delay_[1].ProcessBlock(by + start, delayed[3].data(), length);
        if constexpr (T == Type::Rms)
        {
            for (int i = 0; i < length; ++i)
            {
                va[static_cast<unsigned>(i)] = a.window_.Energy(xa[i], ya[i]);
                vb[static_cast<unsigned>(i)] = b.window_.Energy(xb[i], yb[i]);
            }
        }
        else
        {
            // The weighted energies of both inputs add without halving, matching the false passed
            // to window_.Setup for loudness.
            KWeightingStage::WeighTwo(a.shelf_, a.highPass_, b.shelf_, b.highPass_, xa, ya, xb, yb, length, va.data(),
                                      vb.data());
        }
        {
            // The running sums with both meters' square roots in one vector (packed square roots round as the scalar
            // ones do); windows in step, as a meter pair's are, push as one vector too.
            const __m128d gains = _mm_set_pd(b.loudnessGain_, a.loudnessGain_);
            // Writing over va[k] and vb[k] is fine because their energies were pushed before this
            // call. The window clamps its sum at 0, so the root never sees a negative mean.
            const auto measured = [&](unsigned k, __m128d means)
            {
                const __m128d root = _mm_sqrt_pd(means);
                const __m128d value = T == Type::Rms ? root : _mm_mul_pd(root, gains);
                _mm_storel_pd(&va[k], value);
                _mm_storeh_pd(&vb[k], value);
            };
            // The sums may differ; only lengths, steps and positions must agree, as PairRun keeps
            // one set of counters for both. A meter cleared alone falls out of step and takes the
            // other branch.
            if (MeanSquareWindow::PairRun::InStep(a.window_, b.window_))
            {
                MeanSquareWindow::PairRun windows(a.window_, b.window_);
                for (unsigned k = 0; k < static_cast<unsigned>(length); ++k)
                    measured(k, windows.Push(_mm_set_pd(vb[k], va[k])));
                // Without this the next chunk would start again from the old sums and position.
                windows.Store(a.window_, b.window_);
            }
            else
            {
                MeanSquareWindow::Run windowA(a.window_);
                MeanSquareWindow::Run windowB(b.window_);
                for (unsigned k = 0; k < static_cast<unsigned>(length); ++k)
                    measured(k, _mm_set_pd(windowB.Push(vb[k]), windowA.Push(va[k])));
                windowA.Store(a.window_);
                windowB.Store(b.window_);
            }
        }
        // Level ballistics depend on the previous sample, so they run scalar, one meter after the
        // other, once the chunk's values are complete.
        const auto follow = [length](MeterChannel& m, const double* v, double* __restrict r)
        {
            for (int i = 0; i < length; ++i)
            {
                m.Follow(v[i]);
                // The strip's follower tracks the level with the calibration offset applied, and
                // takes its sample before Reading is called.
                if (m.variant_ == Variant::Strip) m.follower_.Process(m.linearOffset_ * m.level_);
                r[i] = m.Reading();
            }
        };
        follow(a, va.data(), ra + start);
        follow(b, vb.data(), rb + start);
    }
}

// On false the pair is left unwritten and must not be used. On true the state lives in the pair, a
// in the low lane, and the meters' own members are out of date until EndVuPair.
bool MeterChannel::BeginVuPair(const MeterChannel& a, const MeterChannel& b, VuPair& pair)
{
    if (!a.VuRunsAsPair() || !b.VuRunsAsPair()) return false;
    pair.vu = VuBallistics::Pack(a.vu_, b.vu_);
    pair.maximum = _mm_set_pd(b.maximum_, a.maximum_);
    pair.level = _mm_set_pd(b.level_, a.level_);
    pair.offset = _mm_set_pd(b.linearOffset_, a.linearOffset_);
    return true;
}

// The offset is a setting that the run doesn't change, so it isn't written back.
void MeterChannel::EndVuPair(const VuPair& pair, MeterChannel& a, MeterChannel& b)
{
    VuBallistics::Unpack(pair.vu, a.vu_, b.vu_);
    _mm_storel_pd(&a.maximum_, pair.maximum);
    _mm_storeh_pd(&b.maximum_, pair.maximum);
    _mm_storel_pd(&a.level_, pair.level);
    _mm_storeh_pd(&b.level_, pair.level);
    a.current_ = a.level_;
    b.current_ = b.level_;
}

// All 2K job entries must be filled even when count is smaller, since the packing loop and the
// sample loop read every lane.
template <int K> void MeterChannel::ProcessVuBlocks(const VuJob* jobs, int count, int n)
{
    // K vectors of two needles side by side, so that their recursions, each bound by its own latency, overlap; then
    // each trailing follower over the same stretch.
    const int lanes = 2 * K;
    // One row per needle, so that each follower gets its levels as a contiguous block.
    std::array<std::array<double, kVuChunk>, 2 * K> scaled;
    VuBallistics::Lanes vu[K];
    __m128d maximum[K];
    __m128d level[K];
    __m128d offset[K];
    for (int p = 0; p < K; ++p)
    {
        const MeterChannel& low = *jobs[2 * p].meter;
        const MeterChannel& high = *jobs[2 * p + 1].meter;
        vu[p] = VuBallistics::Pack(low.vu_, high.vu_);
        maximum[p] = _mm_set_pd(high.maximum_, low.maximum_);
        level[p] = _mm_set_pd(high.level_, low.level_);
        offset[p] = _mm_set_pd(high.linearOffset_, low.linearOffset_);
    }
    for (int start = 0; start < n; start += kVuChunk)
    {
        const int length = std::min(kVuChunk, n - start);
        for (int i = 0; i < length; ++i)
        {
            const int t = start + i;
            for (int p = 0; p < K; ++p)
            {
                const VuJob& low = jobs[2 * p];
                const VuJob& high = jobs[2 * p + 1];
                level[p] =
                    VuBallistics::ProcessLanes(vu[p], _mm_set_pd(high.x[t], low.x[t]), _mm_set_pd(high.y[t], low.y[t]));
                // max(level, maximum) is std::max(maximum, level): the maximum stays unless the level exceeds it.
                maximum[p] = _mm_max_pd(level[p], maximum[p]);
                const __m128d v = _mm_mul_pd(offset[p], level[p]);
                _mm_storel_pd(&scaled[static_cast<unsigned>(2 * p)][static_cast<unsigned>(i)], v);
                _mm_storeh_pd(&scaled[static_cast<unsigned>(2 * p + 1)][static_cast<unsigned>(i)], v);
            }
        }
        // Bounded by count, because the padding copy points to a meter already in the list, whose
        // follower would otherwise advance twice.
        for (int j = 0; j < count && j < lanes; ++j)
            jobs[j].meter->follower_.ProcessBlock(scaled[static_cast<unsigned>(j)].data(), length);
    }
    for (int j = 0; j < count && j < lanes; ++j)
    {
        MeterChannel& m = *jobs[j].meter;
        const int p = j / 2;
        const bool high = j % 2 != 0;
        // Unpack writes both lanes, so the neighbour's half lands in this throwaway. For j = 3, p
        // is 1 and the high lane is the one kept.
        VuBallistics other = m.vu_;
        if (high)
            VuBallistics::Unpack(vu[p], other, m.vu_);
        else
            VuBallistics::Unpack(vu[p], m.vu_, other);
        const auto lane = [high](__m128d v) { return _mm_cvtsd_f64(high ? _mm_unpackhi_pd(v, v) : v); };
        m.maximum_ = lane(maximum[p]);
        m.level_ = lane(level[p]);
        m.current_ = m.level_;
    }
}

// Unlike SoftReset, this also drops the maximum and the PPM state.
void MeterChannel::Reset()
{
    ClearMeasurement();
    maximum_ = 0.0;
    ppm_.Reset();
}

// The maximum survives, so a reading of the highest level carries on across the clearing.
void MeterChannel::SoftReset()
{
    ClearMeasurement();
    follower_.Rest();
}

// Settings and the contents of the delay lines stay, so samples already in a line still come out
// afterwards.
void MeterChannel::ClearMeasurement()
{
    samplesSincePeak_ = 0;
    level_ = 0.0;
    current_ = 0.0;
    shelf_.Reset();
    highPass_.Reset();
    // Old energies remain in the buffer but don't count until overwritten, so the cost is the same
    // for any window length.
    window_.Reset();
    vu_.Reset();
}
