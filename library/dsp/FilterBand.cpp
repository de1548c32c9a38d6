// Filter band set-up, design by band type, gliding and response.
#include "library/dsp/FilterBand.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

// Lower bound that wins in Setup: the cap near Nyquist is applied first and this floor second, so
// the stored target never falls below 10 Hz.
constexpr double kMinFrequency = 10.0;
constexpr double kNyquistMargin = 0.99;  // highest design frequency, as a fraction of fs / 2
constexpr double kFrequencySettle = 0.1; // Hz
constexpr double kGainSettle = 0.01;     // dB
constexpr double kQSettle = 0.01;
constexpr double kCorrectionOversampling = 4.0; // the bell's reference design runs at 4 fs
constexpr double kCorrectionQ = 0.3;
// Floor for logarithms of vanishing magnitudes. The two values are one limit in two units, 20 *
// log10(6.309e-8) being about -144, so they must change together.
constexpr double kSilenceDb = -144.0;
constexpr double kSilentMagnitude = 6.309e-8; // -144 dB

// The tilt: two shelves crossing at 1 kHz, a low shelf at 33 Hz and a high shelf at 10.5 kHz whose gain and Q follow
// the rate; the level offset moves the 0 dB point to the band's frequency at 4/3 of the gain per decade.
constexpr double kTiltPivotHz = 1000.0;
constexpr double kTiltPivotQ = 0.36;
constexpr double kTiltLowHz = 33.0;
constexpr double kTiltLowQ = 0.38;
constexpr double kTiltHighHz = 10500.0;
constexpr double kTiltDbPerDecade = 4.0 / 3.0;
// One row of settings for the tilt's top shelf, for rates up to and including maxRate. Design
// takes the first row that fits, so rows must stay in ascending order, and the 1e300 of the last
// row makes it the catch-all: 48000 Hz gets 0.8 and 0.48, 96000 Hz gets 0.85 and 0.55.
struct TiltTop
{
    double maxRate;
    double gainFactor;
    double q;
};
constexpr TiltTop kTiltTops[] = {{44100.0, 0.75, 0.46}, {48000.0, 0.8, 0.48}, {1e300, 0.85, 0.55}};

// Butterworth designs by index, in the order band shelf, high-pass, low-pass, high shelf, low shelf, band-pass, stop.
constexpr ButterworthKind kButterworthKinds[] = {
    ButterworthKind::kBandShelf, ButterworthKind::kHighPass, ButterworthKind::kLowPass, ButterworthKind::kHighShelf,
    ButterworthKind::kLowShelf,  ButterworthKind::kBandPass, ButterworthKind::kBandStop};

// Response takes the frequency as a fraction of the sample rate, so 12000 Hz at 48000 Hz is passed
// as 0.25. A magnitude of zero would have no finite logarithm, hence the floor.
double ButterworthDb(const ButterworthFilter& f, double frequency, double sampleRate)
{
    const double m = std::abs(f.Response(frequency / sampleRate));
    return m > kSilentMagnitude ? 20.0 * std::log10(m) : kSilenceDb;
}

} // namespace

FilterBand::FilterBand()
{
    for (ParamSmoother* s : {&freqSmoother_, &gainSmoother_, &qSmoother_})
    {
        s->feedback = 0.0;
        s->feedIn = 1.0;
        s->state = 0.0;
        s->moving = false;
        s->mode = ParamSmoother::kLinear;
    }
    freqSmoother_.threshold = kFrequencySettle;
    gainSmoother_.threshold = kGainSettle;
    qSmoother_.threshold = kQSettle;
    for (Biquad& s : sections_) s.Reset();
    correction_.Reset();
    Reset();
}

void FilterBand::Reset()
{
    // Only the four history values are zeroed, one by one, because the coefficients must survive
    // for the next sample.
    for (Biquad& s : sections_) s.x1 = s.x2 = s.y1 = s.y2 = 0.0;
    correction_.x1 = correction_.x2 = correction_.y1 = correction_.y2 = 0.0;
    for (ButterworthFilter& b : butterworth_) b.Reset();
    primed_ = false;
}

// Stores the targets, then designs either from them directly or from one step of the three
// smoothers. Later steps are taken by Glide, which reads the targets kept here, so everything a
// redesign needs has to be in the members before this returns.
void FilterBand::Setup(std::int32_t type, double frequency, double gainDb, double q, std::int32_t slope,
                       double sampleRate, bool noCorrection, bool smoothOn)
{
    const double highest = kNyquistMargin * sampleRate / 2.0;
    // Both comparisons need the previous values and so come before type_ and slope_ are
    // overwritten. Since Reset also clears primed_, a new type or slope jumps to its targets even
    // with smoothOn.
    if (type != type_) Reset();
    if (slope != slope_) Reset();
    gain_ = gainDb;
    q_ = q;
    sampleRate_ = sampleRate;
    type_ = type;
    slope_ = slope;
    // Cleared for every type, or the shelf of an earlier bell would stay in the signal path of the
    // next type.
    correctionOn_ = false;
    // At 48000 Hz the upper bound is 23760 Hz, so a request for 30000 Hz is stored as 23760 and
    // one for 2 Hz as 10.
    frequency_ = std::max(kMinFrequency, std::min(frequency, highest));

    if (type == kBell && !noCorrection)
    {
        // Half the difference just below Nyquist between the bell at fs and at 4 fs moves to a high shelf, so that the
        // bell's top end follows the oversampled one.
        correctionOn_ = true;
        Biquad atRate;
        Biquad oversampled;
        atRate.Reset();
        oversampled.Reset();
        atRate.Design(kBiquadMatchedPeaking, frequency_, gainDb, q, sampleRate);
        oversampled.Design(kBiquadMatchedPeaking, frequency_, gainDb, q, kCorrectionOversampling * sampleRate);
        // The negative sign asks for a snapshot of the coefficients before the magnitude is read;
        // these local sections were designed a moment ago and have none yet.
        const double u1 = atRate.MagnitudeDb(-highest, sampleRate);
        const double u4 = oversampled.MagnitudeDb(-highest, kCorrectionOversampling * sampleRate);
        // With u1 = 3 dB and u4 = 5 dB, v is 1: the bell's target drops by 1 dB and the shelf gets
        // 2 dB, which leaves about 1 dB more at the very top. Gain() reports the lowered value.
        const double v = (u4 - u1) / 2.0;
        gain_ = gainDb - v;
        // Designed once from the targets. A glide redesigns sections_ only, so this shelf does not
        // move with it.
        correction_.Design(kBiquadHighShelf, std::min(frequency, highest), 2.0 * v, kCorrectionQ, sampleRate);
    }

    if (!smoothOn)
    {
        gliding_ = false;
        Design(type_, frequency_, gain_, q_, slope_, sampleRate_);
        return;
    }

    // Time constant smoothTime / 2 pi: about 159 ms for one second.
    for (ParamSmoother* s : {&freqSmoother_, &gainSmoother_, &qSmoother_})
    {
        s->SetTimeConstant(kSmoothTimeMs / 1000.0 / (2.0 * std::numbers::pi), sampleRate);
        s->moving = false;
    }
    if (!primed_)
    {
        // Nothing has been heard yet: a glide from the old or the constructed state would only colour the start.
        freqSmoother_.Jump(frequency_);
        gainSmoother_.Jump(gain_);
        qSmoother_.Jump(q_);
    }
    // The first step of the glide is taken here, so the sections already hold a valid design
    // before the next sample. If every smoother has settled, gliding_ stays false and Process
    // never calls Glide.
    const double f = freqSmoother_.Next(frequency_);
    const double g = gainSmoother_.Next(gain_);
    const double qs = qSmoother_.Next(q_);
    Design(type_, f, g, qs, slope_, sampleRate_);
    gliding_ = freqSmoother_.moving || gainSmoother_.moving || qSmoother_.moving;
}

// Captures what Apply compares. The states are compared exactly, so a single glide step between
// Begin and Apply, or a first processed sample that sets primed_, is enough to make the two
// differ.
FilterBand::GlideStart FilterBand::Start() const
{
    return {{freqSmoother_.state, gainSmoother_.state, qSmoother_.state},
            {freqSmoother_.moving, gainSmoother_.moving, qSmoother_.moving},
            primed_,
            type_,
            slope_};
}

// Makes a used plan ready again. Until Add runs, result_ still holds the design of the previous
// use, which is why Apply does nothing for a plan without runs.
void FilterBandPlan::Begin(const FilterBand& band)
{
    start_ = band.Start();
    runs_ = 0;
    clears_ = false;
    // Everything a Setup reads of the band; the copy's history and snapshots are never used.
    FilterBand& r = result_;
    r.type_ = band.type_;
    r.slope_ = band.slope_;
    r.primed_ = band.primed_;
    r.freqSmoother_ = band.freqSmoother_;
    r.gainSmoother_ = band.gainSmoother_;
    r.qSmoother_ = band.qSmoother_;
}

// Keeps the arguments as well as the computed result, because Apply may have to repeat the set-ups
// on the real band.
bool FilterBandPlan::Add(std::int32_t type, double frequency, double gainDb, double q, std::int32_t slope,
                         double sampleRate, bool noCorrection, bool smoothOn)
{
    if (runs_ == kMaxRuns) return false;
    run_[static_cast<std::size_t>(runs_++)] = {type, frequency, gainDb, q, slope, sampleRate, noCorrection, smoothOn};
    // Has to precede Setup, which overwrites the type and slope compared here. The flag
    // accumulates: going from a bell to a high-pass and back ends on the first type, yet the
    // history was cleared on the way.
    clears_ = clears_ || type != result_.type_ || slope != result_.slope_;
    result_.Setup(type, frequency, gainDb, q, slope, sampleRate, noCorrection, smoothOn);
    return true;
}

void FilterBand::Apply(const FilterBandPlan& plan)
{
    if (plan.runs_ == 0) return;
    const FilterBand& r = plan.result_;
    // Two cases rule out plain stores: a band that has moved since Begin, whose glide would
    // restart from stale values, and a final Butterworth design, which the stores below do not
    // carry over.
    if (Start() != plan.start_ || r.mode_ == kButterworth)
    {
        for (int i = 0; i < plan.runs_; ++i)
        {
            const FilterBandPlan::Run& run = plan.run_[static_cast<std::size_t>(i)];
            Setup(run.type, run.frequency, run.gainDb, run.q, run.slope, run.sampleRate, run.noCorrection,
                  run.smoothOn);
        }
        return;
    }
    // Comes before the stores, as in Setup. primed_ is not stored: Start matched, so it already
    // agrees with the plan unless this Reset clears it, just as the plan's own Setup did.
    if (plan.clears_) Reset();
    type_ = r.type_;
    mode_ = r.mode_;
    extraStageRun_ = r.extraStageRun_;
    gliding_ = r.gliding_;
    correctionOn_ = r.correctionOn_;
    plainCascade_ = r.plainCascade_;
    outFactor_ = r.outFactor_;
    // Coefficients only, as the history here belongs to the running signal. With the correction
    // off its coefficients are not read, so they may stay old.
    if (correctionOn_) correction_.CopyCoefficients(r.correction_);
    for (std::size_t i = 0; i < sections_.size(); ++i) sections_[i].CopyCoefficients(r.sections_[i]);
    frequency_ = r.frequency_;
    gain_ = r.gain_;
    q_ = r.q_;
    slope_ = r.slope_;
    extraStages_ = r.extraStages_;
    freqSmoother_ = r.freqSmoother_;
    gainSmoother_ = r.gainSmoother_;
    qSmoother_ = r.qSmoother_;
    sampleRate_ = r.sampleRate_;
    tiltDb_ = r.tiltDb_;
}

// Runs once per sample, ahead of the filtering, and redesigns the sections each time while a
// smoother moves. On the step where all three have settled no design is made, and the sections
// keep the one from the step before.
void FilterBand::Glide()
{
    const double f = freqSmoother_.Next(frequency_);
    const double g = gainSmoother_.Next(gain_);
    const double q = qSmoother_.Next(q_);
    gliding_ = freqSmoother_.moving || gainSmoother_.moving || qSmoother_.moving;
    if (gliding_) Design(type_, f, g, q, slope_, sampleRate_);
}

// Takes the cases plainCascade_ excludes: Butterworth designs, the shelf pair and the tilt. The
// stages must match those ResponseDb sums, or the displayed curve departs from the sound.
double FilterBand::ProcessComposition(double x)
{
    if (mode_ == kButterworth)
    {
        double y = butterworth_[0].Process(x);
        if (type_ == kButterworthShelfPair) y = butterworth_[1].Process(y);
        return y;
    }
    double y = sections_[0].ProcessStage(x);
    if (correctionOn_) y = correction_.ProcessStage(y);
    for (int i = 1; i <= extraStageRun_; ++i) y = sections_[i].ProcessStage(y);
    // Index 8 lies beyond the highest copy the loop can reach, 7, so the pair's second shelf never
    // shares a section with a cascade.
    if (type_ == kShelfPair) y = sections_[8].ProcessStage(y);
    if (type_ == kTilt)
        y = sections_[3].ProcessStage(sections_[2].ProcessStage(sections_[1].ProcessStage(y))) * outFactor_;
    return y;
}

void FilterBand::Design(std::int32_t type, double frequency, double gainDb, double q, std::int32_t slope,
                        double sampleRate)
{
    // Neutral values first, so that a tilt's level offset does not outlive a change to another
    // type.
    outFactor_ = 1.0;
    tiltDb_ = 0.0;
    const double fc = std::min(kNyquistMargin * sampleRate / 2.0, frequency);

    // Cascades run 1 + slope identical sections; single sections run none after section 0.
    std::int32_t stage = kBiquadPeaking;
    bool cascade = false;
    int butterworth = -1;
    // Slope 0 gives order 2 and slope 3 gives order 8; the odd-order type below replaces this with
    // slope + 1.
    int order = 2 * slope + 2;
    switch (type)
    {
    case kBell:
        stage = kBiquadMatchedPeaking;
        break;
    case kHighPass:
        stage = kBiquadMatchedHighPass, cascade = true;
        break;
    case kLowPass:
        stage = kBiquadMatchedLowPass, cascade = true;
        break;
    case kHighShelf:
        stage = kBiquadHighShelf;
        break;
    case kLowShelf:
        stage = kBiquadLowShelf;
        break;
    case kBandPass:
        stage = kBiquadMatchedBandPass, cascade = true;
        break;
    case kBandStop:
        stage = kBiquadNyquistBandStop, cascade = true;
        break;
    case kAllPass:
        stage = kBiquadAllPass, cascade = true;
        break;
    case kShelfPair:
        stage = kBiquadHighShelf;
        break;
    case kFirstOrderHighPass:
        stage = kBiquadFirstOrderHighPass, cascade = true;
        break;
    case kFirstOrderLowPassDoubleRate:
        stage = kBiquadFirstOrderLowPassDoubleRate, cascade = true;
        break;
    case kTilt:
        cascade = true;
        break; // keeps the slope's count of sections, as the cascades do
    case kButterworthBandShelf:
    case kButterworthHighPass:
    case kButterworthLowPass:
    case kButterworthHighShelf:
    case kButterworthLowShelf:
    case kButterworthBandPass:
    case kButterworthBandStop:
    case kButterworthShelfPair:
        // Relies on the enum and kButterworthKinds having the same order: kButterworthLowPass is
        // 11 - 9 = 2, the low-pass entry. The shelf pair yields 7, one past the table, and is
        // therefore handled before the table is read.
        butterworth = type - kButterworthBandShelf;
        break;
    case kButterworthBandShelfOddOrder:
        butterworth = 0;
        order = slope + 1;
        break;
    default:
        break; // a cookbook bell
    }
    extraStages_ = (cascade || butterworth >= 0) ? slope : 0;
    // Keeps the loops inside sections_: a slope of 12 runs 7 copies and a negative one none, while
    // extraStages_ keeps the unclamped value.
    extraStageRun_ = butterworth >= 0 ? 0 : std::clamp(extraStages_, 0, kMaxExtraStages);
    mode_ = butterworth >= 0 ? kButterworth : kCascade;
    plainCascade_ = mode_ == kCascade && type != kShelfPair && type != kTilt;

    if (butterworth >= 0)
    {
        if (type == kButterworthShelfPair)
        {
            // Opposite gains tilt the spectrum around fc: a gain of 6 dB lowers the bottom by 6
            // and raises the top by 6.
            butterworth_[0].Setup(ButterworthKind::kLowShelf, sampleRate, order, fc, 0.0, -gainDb);
            butterworth_[1].Setup(ButterworthKind::kHighShelf, sampleRate, order, fc, 0.0, gainDb);
        }
        else
        {
            butterworth_[0].Setup(kButterworthKinds[butterworth], sampleRate, order, fc, q, gainDb);
        }
        return;
    }

    sections_[0].Design(stage, fc, gainDb, q, sampleRate);
    for (int i = 1; i <= extraStageRun_; ++i) sections_[i].CopyCoefficients(sections_[0]);
    if (type == kShelfPair) sections_[8].Design(kBiquadLowShelf, fc, -gainDb, q, sampleRate);
    if (type == kTilt)
    {
        const TiltTop& top = *std::find_if(std::begin(kTiltTops), std::end(kTiltTops),
                                           [&](const TiltTop& t) { return sampleRate <= t.maxRate; });
        // Replaces the general design made in section 0 above. For a gain of 6 dB at 48000 Hz the
        // four shelves get 6, -6, -12 and 4.8 dB.
        sections_[0].Design(kBiquadHighShelf, kTiltPivotHz, gainDb, kTiltPivotQ, sampleRate);
        sections_[1].Design(kBiquadLowShelf, kTiltPivotHz, -gainDb, kTiltPivotQ, sampleRate);
        sections_[2].Design(kBiquadLowShelf, kTiltLowHz, -2.0 * gainDb, kTiltLowQ, sampleRate);
        sections_[3].Design(kBiquadHighShelf, kTiltHighHz, top.gainFactor * gainDb, top.q, sampleRate);
        // With fc = 100 Hz and a gain of 6 dB this is (3 - 2) * 4/3 * 6 = 8 dB, a factor of about
        // 2.51; at 1000 Hz it is 0 dB and the factor is 1.
        tiltDb_ = (std::log10(kTiltPivotHz) - std::log10(fc)) * kTiltDbPerDecade * gainDb;
        outFactor_ = tiltDb_ > kSilenceDb ? std::pow(10.0, tiltDb_ / 20.0) : 0.0;
    }
}

double FilterBand::ResponseDb(double frequency, double sampleRate)
{
    // Caps at 1 Hz below Nyquist, 23999 Hz at 48000 Hz. A negative frequency passes through min
    // unchanged, so its request for a snapshot reaches every section in use.
    const double f = std::min(frequency, sampleRate / 2.0 - 1.0);
    if (mode_ == kButterworth)
    {
        double db = ButterworthDb(butterworth_[0], f, sampleRate);
        if (type_ == kButterworthShelfPair) db += ButterworthDb(butterworth_[1], f, sampleRate);
        return db;
    }
    double db = sections_[0].MagnitudeDb(f, sampleRate);
    if (correctionOn_) db += correction_.MagnitudeDb(f, sampleRate);
    for (int i = 1; i <= extraStageRun_; ++i) db += sections_[i].MagnitudeDb(f, sampleRate);
    if (type_ == kShelfPair) db += sections_[8].MagnitudeDb(f, sampleRate);
    if (type_ == kTilt)
    {
        for (int i = 1; i <= 3; ++i) db += sections_[i].MagnitudeDb(f, sampleRate);
        // The decibel counterpart of outFactor_, which no section's response contains.
        db += tiltDb_;
    }
    return db;
}
