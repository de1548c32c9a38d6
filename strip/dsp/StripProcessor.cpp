// Channel strip set-up, block paths and the per-frame module chain.
#include "strip/dsp/StripProcessor.h"

#include "framework/dsp/ResamplerDesign.h"
#include "library/dsp/ChannelBuffers.h"
#include "strip/dsp/StereoPlacement.h"
#include "strip/dsp/StripMeterMode.h"
#include "strip/dsp/StripRandom.h"

#include <algorithm>
#include <cmath>
#include <xmmintrin.h>

namespace
{
// Runs a host block through the channel strip. ProcessBlock gathers main and side-chain inputs,
// cuts the block into parts that fit the buffers and sends each through the smart silence or
// straight to RunPath, which resamples around ProcessSamples when a factor is in use.
// ProcessSamples works out a context for the part, then runs the modules in routing order: a whole
// part per module, or frame by frame around a bypass. Both ways are written to do the same steps,
// so a change to one belongs in the other. ResetDsp sets the rates, delays and buffers the rest
// relies on.
constexpr double kInvDbFactor = 0.11512925464970228; // ln 10 / 20
constexpr double kSilenceDb = -144.0;
constexpr double kBypassSeconds = 0.05;
constexpr double kUiRefreshSeconds = 0.02;
constexpr double kFaderSettled = 0.0001;
constexpr int kLookAheadUnit = 128;
constexpr double kLevelMatchLimitDb = 24.0;
constexpr unsigned kFlushToZero = 0x8040; // FTZ and DAZ bits of MXCSR

// At or below -144 dB the gain is exactly 0, so the lowest setting mutes and leaves no trace. 0 dB
// gives 1 and -6 dB about 0.501.
double GainOf(double db)
{
    return db > kSilenceDb ? std::exp(db * kInvDbFactor) : 0.0;
}

// Sets flush-to-zero and denormals-are-zero for the life of a block.
class FlushToZero
{
public:
    // The two bits are added to the thread's current control word, so its rounding and exception
    // settings stay. The destructor writes the saved word back, whichever way the scope is left.
    FlushToZero() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | kFlushToZero); }
    ~FlushToZero() { _mm_setcsr(saved_); }
    FlushToZero(const FlushToZero&) = delete;
    FlushToZero& operator=(const FlushToZero&) = delete;

private:
    unsigned saved_;
};

// Follower times (attack, hold, release in seconds) by index.
struct FollowerTimes
{
    double attack, hold, release;
};
FollowerTimes TimesOf(int f)
{
    // The test is a range, so it depends on the constants from kTotalLeftHold to kClipper standing
    // next to each other. These followers rise at once and hold for 2 s; the others have no hold
    // and move with 10 ms and 270 ms.
    if (f >= StripProcessor::kTotalLeftHold && f <= StripProcessor::kClipper) return {0.0, 2.0, 0.1};
    return {0.01, 0.0, 0.27};
}

// Which block, fader and settings a routing id of a dynamics module uses.
int DynamicsBlock(int id)
{
    // The default stands for kComp2 but would take an id of another kind too, so RunModule and
    // RunModuleBlock sort out the six dynamics ids before they get here.
    switch (id)
    {
    case kGate1:
        return StripProcessor::kBlockGate0;
    case kGate2:
        return StripProcessor::kBlockGate1;
    case kDees1:
        return StripProcessor::kBlockDees0;
    case kDees2:
        return StripProcessor::kBlockDees1;
    case kComp1:
        return StripProcessor::kBlockComp0;
    default:
        return StripProcessor::kBlockComp1;
    }
}

const ModuleHeader& HeaderOf(const StripSettings& s, int block)
{
    // Pairs are indexed by the distance from their first block, so the two constants of a pair
    // have to be consecutive. A block outside the five pairs gets the saturation's header. The
    // result refers into s and is valid as long as s is.
    switch (block)
    {
    case StripProcessor::kBlockEq1:
    case StripProcessor::kBlockEq2:
        return s.filter[static_cast<unsigned>(block - StripProcessor::kBlockEq1)].header;
    case StripProcessor::kBlockComp0:
    case StripProcessor::kBlockComp1:
        return s.comp[static_cast<unsigned>(block - StripProcessor::kBlockComp0)].header;
    case StripProcessor::kBlockGate0:
    case StripProcessor::kBlockGate1:
        return s.gate[static_cast<unsigned>(block - StripProcessor::kBlockGate0)].header;
    case StripProcessor::kBlockDees0:
    case StripProcessor::kBlockDees1:
        return s.dees[static_cast<unsigned>(block - StripProcessor::kBlockDees0)].header;
    case StripProcessor::kBlockLimit0:
    case StripProcessor::kBlockLimit1:
        return s.limit[static_cast<unsigned>(block - StripProcessor::kBlockLimit0)].header;
    default:
        return s.saturation.header;
    }
}

bool SideChainUsed(const StripSettings& s)
{
    // The on/off switch is not looked at: a module that is off but set to the external side chain
    // still counts. Switching it on or off therefore leaves the channel layout as it is.
    for (const auto& m : s.comp)
        if (m.header.scMode == 1) return true;
    for (const auto& m : s.gate)
        if (m.header.scMode == 1) return true;
    for (const auto& m : s.dees)
        if (m.header.scMode == 1) return true;
    return false;
}

// The four input and two output channels of the block, from the host's arrays.
struct Channels
{
    const double* inL;
    const double* inR;
    const double* scL;
    const double* scR;
    double* outL;
    double* outR;
};

Channels SelectChannelPointers(const double* const* in, int nIn, double* const* out, int nOut, bool sideChainUsed)
{
    // All pointers start on the first channel, so in[0] and out[0] must exist; ProcessBlock
    // returns early when there is no input or output. With one output outR is the same array as
    // outL, which is why the code that writes it tests nOut or c.stereo first.
    Channels c{in[0], in[0], in[0], in[0], out[0], nOut > 1 ? out[1] : out[0]};
    if (!sideChainUsed)
    {
        if (nIn >= 2 && nOut >= 2) c.inR = c.scR = in[1];
        return c;
    }
    // The split depends on the outputs too. Three inputs with two outputs are left, right and one
    // side chain for both sides; with one output they are a main channel and a two-channel side
    // chain. Two inputs with two outputs leave nothing over for a side chain, so the main pair
    // serves as both.
    switch (nIn)
    {
    case 1:
        if (nOut >= 2) c.inR = c.scR = in[1 < nIn ? 1 : 0];
        break;
    case 2:
        if (nOut == 1)
            c.scL = c.scR = in[1];
        else
            c.inR = c.scR = in[1];
        break;
    case 3:
        if (nOut == 1)
        {
            c.scL = in[1];
            c.scR = in[2];
        }
        else
        {
            c.inR = in[1];
            c.scL = c.scR = in[2];
        }
        break;
    case 4:
        c.inR = in[1];
        c.scL = in[2];
        c.scR = in[3];
        break;
    default:
        if (nIn > 1) c.inR = c.scR = in[1];
        break;
    }
    return c;
}

// The head's input gain and phase over a block, as ChainHead takes them.
void InputStage(const double* in, double* out, int n, double gain, bool invert)
{
    for (int i = 0; i < n; ++i)
    {
        const double x = in[i] * gain;
        out[i] = invert ? -x : x;
    }
}

void Scale(double* L, double* R, int n, double gainL, double gainR)
{
    for (int i = 0; i < n; ++i)
    {
        L[i] *= gainL;
        R[i] *= gainR;
    }
}

// The stereo monitor modes of ChainTail over a block, in place.
void MonitorStage(double* L, double* R, int n, int mode, bool inPlace)
{
    // Modes 1 and 2 keep one channel and either copy it to the other side or mute that side. For L
    // = 0.8 and R = 0.2 mode 4 gives a side signal of 0.3: on both channels when inPlace,
    // otherwise 0.3 and -0.3. ChainTail has the same switch for a single frame.
    switch (mode)
    {
    case 1:
        if (inPlace)
            std::copy_n(L, n, R);
        else
            std::fill_n(R, n, 0.0);
        break;
    case 2:
        if (inPlace)
            std::copy_n(R, n, L);
        else
            std::fill_n(L, n, 0.0);
        break;
    case 3:
        for (int i = 0; i < n; ++i) L[i] = R[i] = (L[i] + R[i]) * 0.5;
        break;
    case 4:
        for (int i = 0; i < n; ++i)
        {
            const double side = (L[i] - R[i]) * 0.5;
            L[i] = side;
            R[i] = inPlace ? side : -side;
        }
        break;
    default:
        break;
    }
}

// The output stage's order, the same over a block or a frame: the loudness match at its end position, and the output
// fader and clipper in the clip position's order.
template <class Match, class Gains, class Clip>
void RunOutputStage(const StripSettings& s, Match match, Gains gains, Clip clip)
{
    // End position 0 puts the match ahead of fader and clipper, 1 directly behind the fader and 2
    // directly behind the clipper, wherever those two stand. With end 1 the order is gains, match,
    // clip for clip position 0, and clip, gains, match for another one. An end value outside 0 to
    // 2 runs no match.
    const int end = s.qvrnEndPosition;
    if (end == 0) match();
    if (s.clipPosition == 0)
    {
        gains();
        if (end == 1) match();
        clip();
        if (end == 2) match();
    }
    else
    {
        clip();
        if (end == 2) match();
        gains();
        if (end == 1) match();
    }
}
} // namespace

StripProcessor::StripProcessor()
{
    for (auto& m : meters_) m = MeterChannel(MeterChannel::Variant::Strip);
}

// ---- Set-up -----------------------------------------------------------------------------------------------------

int StripProcessor::ResetDsp(const StripSettings& s, double hostRate, int blockSize)
{
    // The members come first, because the Update and Set methods called below read the rate and
    // the factor from them. A block size below 1 becomes 1, so that the buffers have room and the
    // part loop in ProcessBlock moves on.
    hostRate_ = hostRate;
    blockSize_ = std::max(blockSize, 1);
    factor_ = OversamplingFactor(s.osIndex);
    // A factor above the largest falls back to the host rate, not to the largest factor.
    if (factor_ > kLargestFactor) factor_ = 1;
    const double rate = factor_ * hostRate_;
    const bool noCorrection = factor_ > 1;

    // Has to come before the latency and the level match further down, as both ask the oversampler
    // for its delay at the new factor.
    oversampler_.Setup(factor_, kLargestFactor, hostRate_, blockSize_, kInputChannels, kOutputChannels);
    SetClipCeiling(s);

    for (int e = 0; e < 2; ++e)
    {
        eq_[static_cast<unsigned>(e)].Reset(s.filter[static_cast<unsigned>(e)], factor_, hostRate_,
                                            s.eqTolerances != 0);
        faders_[static_cast<unsigned>(kBlockEq1 + e)].Setup(rate);
    }
    for (int i = 0; i < 2; ++i)
    {
        blocks_[static_cast<unsigned>(kBlockComp0 + i)].ResetSideChain(s.comp[static_cast<unsigned>(i)].header, rate,
                                                                       noCorrection);
        UpdateComp(i, s);
    }
    for (int i = 0; i < 2; ++i) faders_[static_cast<unsigned>(kBlockComp0 + i)].Setup(rate);
    SetNoiseLevelMode(s);
    faders_[kBlockNoise].Setup(rate);
    for (int i = 0; i < 2; ++i)
        blocks_[static_cast<unsigned>(kBlockGate0 + i)].ResetSideChain(s.gate[static_cast<unsigned>(i)].header, rate,
                                                                       noCorrection);
    for (int i = 0; i < 2; ++i)
    {
        // Gate, de-esser and limiter get their rate here and their settings afterwards, because
        // UpdateGate, UpdateDees and UpdateLimit pass no rate. The compressor takes the rate
        // together with its settings.
        gate_[static_cast<unsigned>(i)].SetRate(rate);
        UpdateGate(i, s);
    }
    for (int i = 0; i < 2; ++i) faders_[static_cast<unsigned>(kBlockGate0 + i)].Setup(rate);
    for (int i = 0; i < 2; ++i)
        blocks_[static_cast<unsigned>(kBlockDees0 + i)].ResetSideChain(s.dees[static_cast<unsigned>(i)].header, rate,
                                                                       noCorrection);
    for (int i = 0; i < 2; ++i)
    {
        dees_[static_cast<unsigned>(i)].SetRate(rate);
        UpdateDees(i, s);
    }
    for (int i = 0; i < 2; ++i) faders_[static_cast<unsigned>(kBlockDees0 + i)].Setup(rate);
    for (int i = 0; i < 2; ++i)
    {
        limit_[static_cast<unsigned>(i)].SetRate(rate, kLookAheadUnit, factor_, factor_);
        UpdateLimit(i, s);
    }
    for (int i = 0; i < 2; ++i) faders_[static_cast<unsigned>(kBlockLimit0 + i)].Setup(rate);
    for (auto& record : sat_) record.SetRate(hostRate_);
    UpdateSat(s);
    faders_[kBlockSat].Setup(rate);

    latency_ = ComputeLatency(s);
    // The dry signal is delayed inside the oversampled part and passes the same resamplers as the
    // chain, so it has only the limiters' delays to make up, counted in oversampled frames. The
    // latency would not fit here: it is in host samples and includes the resamplers.
    for (auto& ring : dry_) ring.Reset(LimiterDelaySum(s));
    for (int i = 0; i < 2; ++i)
    {
        // Each limiter's own delay, for the two cases where a signal goes round it: the solo rings
        // carry main and side-chain channels while another module is soloed, and the placement
        // ring carries the channel that a one-channel placement leaves out.
        const int delay = limit_[static_cast<unsigned>(i)].TotalDelay();
        for (auto& ring : soloRings_[static_cast<unsigned>(i)]) ring.Reset(delay);
        placementRings_[static_cast<unsigned>(i)].Reset(delay);
    }
    feeds_.Reset(hostRate_, s.peakDisplaySpeed, latency_);

    for (auto& m : meters_) m.Prepare(kLargestFactor * hostRate_);
    // Sized for the largest factor whatever the current one is. A block size of 512 with a largest
    // factor of 4, for example, needs room for 2048 frames.
    const auto largestBlock = static_cast<std::size_t>(kLargestFactor) * static_cast<std::size_t>(blockSize_);
    for (auto& feed : meterFeed_) feed.assign(largestBlock, 0.0);
    chainBuffers_.Size(largestBlock);
    // Two numbers a frame is the most a saturation record can take, reached when its period is a
    // single sample. The noise takes one a frame for each channel.
    for (auto& d : draws_) d.assign(2 * largestBlock, 0.0);
    meterFeedCount_ = {};
    SetMeterMode(s);
    for (int f = 0; f < kFollowerCount; ++f)
    {
        const FollowerTimes t = TimesOf(f);
        auto& follower = followers_[static_cast<unsigned>(f)];
        // The followers are fed once per frame of the chain, so their times are counted at the
        // chain's rate. The clipper's follower is inverted because it takes a ratio that rests at
        // 1, while the others take a reduction that rests at 0.
        follower.Setup(t.attack, t.hold, t.release, rate);
        follower.SetInverted(f == kClipper);
        follower.Rest();
        follower.ClearMaximum();
    }

    // The longest reference delay any factor asks for, so that later set-ups allocate nothing.
    levelMatch_.Prepare(std::max(resampler::RoundTripLatency(2) * 2, resampler::RoundTripLatency(4) * 4));
    SetLevelMatchMode(s);

    uiRefreshPeriod_ = std::max(1, static_cast<int>(kUiRefreshSeconds * rate));
    uiRefreshCounter_ = 0;
    bypassPosition_ = 0.0;
    // The distance to the target shrinks tenfold every 50 ms. A glide is settled at 0.0001, four
    // such steps, so a change of bypass takes about 0.2 s, or 9600 frames at 48 kHz.
    bypassCoefficient_ = std::pow(10.0, -1.0 / (kBypassSeconds * rate));
    silence_.Setup(hostRate_);
    // These zeros stand in for host inputs ahead of the up-sampling, so the host block size is
    // enough at each factor.
    zeros_.assign(static_cast<std::size_t>(blockSize_), 0.0);
    for (auto& e : eq_) e.PublishResponse(s.filter[static_cast<unsigned>(&e - eq_.data())]);
    published_.latency.store(latency_, kRelaxed);
    Publish();
    return latency_;
}

int StripProcessor::SelectOversampling(const StripSettings& s)
{
    // The reset that follows works out again what depends on the factor, from the host rate and
    // block size stored by an earlier ResetDsp, and returns the new latency.
    oversampler_.SelectFactor(OversamplingFactor(s.osIndex));
    return ResetDsp(s, hostRate_, blockSize_);
}

int StripProcessor::LimiterDelaySum(const StripSettings& s) const
{
    // Counted in oversampled frames, unlike ComputeLatency. A limiter that is off adds nothing,
    // since ProcessLimit passes its samples on without delay once the fade is over.
    int sum = 0;
    for (int i = 0; i < 2; ++i)
        if (s.limit[static_cast<unsigned>(i)].header.onOff != 0) sum += limit_[static_cast<unsigned>(i)].TotalDelay();
    return sum;
}

int StripProcessor::ComputeLatency(const StripSettings& s) const
{
    // Counted in host samples: the resamplers' delay plus that of each limiter that is on, divided
    // by the factor. A limiter delay of 256 frames at factor 2 counts as 128. The division drops a
    // remainder, so the figure is exact for delays that are multiples of the factor.
    int latency = oversampler_.GetLatency();
    for (int i = 0; i < 2; ++i)
        if (s.limit[static_cast<unsigned>(i)].header.onOff != 0)
            latency += limit_[static_cast<unsigned>(i)].TotalDelay() / factor_;
    return latency;
}

int StripProcessor::UpdateLatency(const StripSettings& s)
{
    // latency_ has to keep the old value until the comparison below is done, as the level match is
    // set up again only when the figure changed. The dry rings get a new length here, where
    // ResetDsp resets them.
    const int latency = ComputeLatency(s);
    for (auto& ring : dry_) ring.SetLength(LimiterDelaySum(s));
    if (latency != latency_) SetLevelMatchMode(s);
    feeds_.SetLatency(latency);
    latency_ = latency;
    published_.latency.store(latency_, kRelaxed);
    return latency_;
}

void StripProcessor::UpdateFilterHp(int eq, const StripSettings& s)
{
    eq_[static_cast<unsigned>(eq)].UpdateHp(s.filter[static_cast<unsigned>(eq)], factor_, hostRate_,
                                            s.eqTolerances != 0);
}

void StripProcessor::UpdateFilterLp(int eq, const StripSettings& s)
{
    eq_[static_cast<unsigned>(eq)].UpdateLp(s.filter[static_cast<unsigned>(eq)], factor_, hostRate_,
                                            s.eqTolerances != 0);
}

void StripProcessor::UpdateFilterBand(int eq, int band, const StripSettings& s, int changed)
{
    eq_[static_cast<unsigned>(eq)].UpdateBand(band, s.filter[static_cast<unsigned>(eq)], factor_, hostRate_,
                                              s.eqTolerances != 0, changed);
}

void StripProcessor::UpdateAllFilters(int eq, const StripSettings& s)
{
    UpdateFilterHp(eq, s);
    UpdateFilterLp(eq, s);
    for (int band = 0; band < EqSettings::kBandCount; ++band) UpdateFilterBand(eq, band, s, EqualiserDsp::kChangedAll);
}

void StripProcessor::BeginEqPlan(EqPlan& plan, const StripSettings& s) const
{
    // Opens the plan for both equalisers with the present settings and empties its list of steps.
    // PlanStep, PrepareEqPlan and ApplyEqPlan follow in that order. This method and PlanStep are
    // const: they write to the plan and not to the processor.
    for (int e = 0; e < 2; ++e)
        eq_[static_cast<unsigned>(e)].BeginPlan(plan.eq[static_cast<unsigned>(e)], s.filter[static_cast<unsigned>(e)],
                                                factor_, hostRate_, s.eqTolerances != 0);
    plan.stepCount = 0;
}

void StripProcessor::PlanStep(EqPlan& plan, int eq, int section, int changed) const
{
    // A full plan ignores further steps, so a caller has to stay within kMaxSteps for each of its
    // changes to arrive.
    if (plan.stepCount == EqPlan::kMaxSteps) return;
    eq_[static_cast<unsigned>(eq)].PlanSection(plan.eq[static_cast<unsigned>(eq)], section);
    plan.steps[static_cast<unsigned>(plan.stepCount++)] = {eq, section, changed};
}

void StripProcessor::PlanAllFilters(EqPlan& plan, int eq) const
{
    PlanFilterHp(plan, eq);
    PlanFilterLp(plan, eq);
    // The reset's order: the shelving bands first.
    for (int band : {EqSettings::kHf, EqSettings::kLf, EqSettings::kHmf, EqSettings::kMf, EqSettings::kLmf})
        PlanFilterBand(plan, eq, band, EqualiserDsp::kChangedAll);
}

void StripProcessor::PrepareEqPlan(EqPlan& plan)
{
    // Reads and writes the plan alone and touches no member of the processor. The steps are
    // prepared in the order in which they were planned.
    for (int i = 0; i < plan.stepCount; ++i)
    {
        const EqPlan::Step& step = plan.steps[static_cast<unsigned>(i)];
        EqualiserDsp::PrepareSection(plan.eq[static_cast<unsigned>(step.eq)], step.section, step.changed);
    }
}

int StripProcessor::ApplyEqPlan(const EqPlan& plan)
{
    int applied = 0;
    // Bit 0 stands for the first equaliser and bit 1 for the second: 3 says that both took their
    // plan, 0 that neither did.
    for (int e = 0; e < 2; ++e)
        if (eq_[static_cast<unsigned>(e)].ApplyPlan(plan.eq[static_cast<unsigned>(e)])) applied |= 1 << e;
    return applied;
}

void StripProcessor::PublishEqResponse(const StripSettings& s)
{
    for (int e = 0; e < 2; ++e) eq_[static_cast<unsigned>(e)].PublishResponse(s.filter[static_cast<unsigned>(e)]);
}

void StripProcessor::UpdateComp(int i, const StripSettings& s)
{
    const CompSettings& c = s.comp[static_cast<unsigned>(i)];
    // The release is multiplied by 1000 on its way in, so a setting of 0.25 arrives as 250; the
    // attack goes in as it is. The chain's rate is passed along each time, which is why the
    // compressor needs no separate rate call in ResetDsp.
    comp_[static_cast<unsigned>(i)].Setup(c.type, c.threshold, c.ratio, c.attack, c.release * 1000.0,
                                          c.autoRelease != 0, c.makeUpGain, factor_ * hostRate_);
}

void StripProcessor::UpdateGate(int i, const StripSettings& s)
{
    const GateSettings& g = s.gate[static_cast<unsigned>(i)];
    gate_[static_cast<unsigned>(i)].Setup(g.threshold, g.attack, g.hold, g.release, g.range,
                                          static_cast<double>(g.rangeMode));
}

void StripProcessor::UpdateDees(int i, const StripSettings& s)
{
    const DeesSettings& d = s.dees[static_cast<unsigned>(i)];
    dees_[static_cast<unsigned>(i)].Setup(d.threshold, d.ratio, d.attack, d.release, d.range, d.type, d.frequency, d.q,
                                          d.gain, d.output);
}

void StripProcessor::UpdateLimit(int i, const StripSettings& s)
{
    const LimitSettings& l = s.limit[static_cast<unsigned>(i)];
    limit_[static_cast<unsigned>(i)].Setup(l.gain, l.ceiling, l.release, l.autoRelease != 0, factor_);
}

void StripProcessor::UpdateSat(const StripSettings& s)
{
    const SatSettings& t = s.saturation;
    for (auto& record : sat_) record.Setup(t.fluctuation, t.evenHarmonics, t.oddHarmonics, t.mode, t.stages);
}

void StripProcessor::UpdateSideChain(int block, const StripSettings& s)
{
    // Rate and flag are worked out as for ResetSideChain in ResetDsp, where noCorrection is
    // factor_ > 1 as well. If the two differed, an edited side chain would be set up differently
    // from a reset one.
    blocks_[static_cast<unsigned>(block)].SetupSideChain(HeaderOf(s, block), factor_ * hostRate_, factor_ > 1);
}

void StripProcessor::SetNoiseLevelMode(const StripSettings& s)
{
    for (auto& record : noise_) record.SetLevelMode(s.analogueNoiseLevelMode);
}

void StripProcessor::SetClipCeiling(const StripSettings& s)
{
    clipper_.Setup(s.clipCeiling);
}

void StripProcessor::SetLevelMatchMode(const StripSettings& s)
{
    // The match runs at the chain's rate, so the oversampler's latency in host samples is
    // multiplied by the factor: 30 samples at factor 4 become 120 frames. The limiters' delays are
    // not part of the figure.
    levelMatch_.Setup(s.qvrnLiteMode, oversampler_.GetLatency() * factor_, factor_ * hostRate_, kLevelMatchLimitDb);
    // Off applies the stored "QVRNLiteGain", also after a spell of matching cleared the frozen gain: what plays is
    // what a reopened project plays.
    if (s.qvrnLiteMode == LevelMatch::kOff) levelMatch_.SetFrozenDb(s.qvrnLiteGain);
}

void StripProcessor::SetMeterMode(const StripSettings& s)
{
    // The leading :: picks the free function. Inside the class the plain name finds this member,
    // which hides the other.
    for (auto& m : meters_) ::SetMeterMode(m, s.meterMode, factor_ * hostRate_);
}

void StripProcessor::ResetMeters()
{
    for (auto& m : meters_)
    {
        m.Reset();
        m.Follower().Clear();
    }
    // Of the followers just the two totals are cleared. Those of the modules and the clipper and
    // the totals' holds keep their state.
    followers_[kTotalLeft].Clear();
    followers_[kTotalRight].Clear();
}

double StripProcessor::EqResponseCallback(double frequency, double hostRate, int mode, int eq1Placement,
                                          int eq2Placement, int factor)
{
    const double rate = hostRate * factor;
    // The modes use the numbers of Placement, so 2 and 4, right and side, ask for the second
    // channel of their pair.
    const bool first = mode != 2 && mode != 4;
    double db = 0.0;
    // An equaliser counts in mode 0, when it is placed on stereo, or when it works on the channel
    // asked for: one placed on mid adds to mode 3 but not to mode 4. The responses are added
    // because they are in dB and the equalisers run one after the other.
    if (mode == 0 || eq1Placement == 0 || eq1Placement == mode) db += EqResponseDb(0, frequency, rate, first);
    if (mode == 0 || eq2Placement == 0 || eq2Placement == mode) db += EqResponseDb(1, frequency, rate, first);
    return db;
}

// ---- Block paths ------------------------------------------------------------------------------------------------

void StripProcessor::ProcessBlock(const StripSettings& s, const double* const* inputs, int nInputs,
                                  const double* const* sideChain, int nSideChain, double* const* outputs, int nOutputs,
                                  int frames, const TransportInfo& transport)
{
    // Cleared ahead of the early returns, so that a flag from the last block does not linger.
    // ProcessSmartSilence sets it again when a part is skipped.
    published_.silent.store(false, kRelaxed);
    if (nOutputs <= 0 || frames <= 0) return;
    nOutputs = std::min(nOutputs, kOutputChannels);
    // Before the first reset there is nothing to run the audio through.
    if (nInputs <= 0 || blockSize_ <= 0)
    {
        ClearChannelBuffers(outputs, frames, nOutputs);
        return;
    }
    // Lives to the end of the method, so the parts below run with denormals treated as zero.
    // Decaying filters and smoothers would otherwise reach such numbers, which many processors
    // handle slowly.
    const FlushToZero flush;

    // The framework's order: main inputs, then the side chain.
    std::array<const double*, kInputChannels> in{};
    // The channels are packed without gaps: two main and two side-chain inputs fill in[0] to
    // in[3], and with one main input the side chain starts at in[1]. Once kInputChannels are
    // connected, further ones are left out.
    int nInConnected = 0;
    for (int c = 0; c < nInputs && nInConnected < kInputChannels; ++c)
        in[static_cast<unsigned>(nInConnected++)] = inputs[c];
    for (int c = 0; c < nSideChain && nInConnected < kInputChannels; ++c)
        in[static_cast<unsigned>(nInConnected++)] = sideChain[c];
    const bool sideChainUsed = SideChainUsed(s);
    // Without an external side chain the chain takes no more inputs than there are outputs, so
    // silence detection and up-sampling skip the rest. Otherwise the full count goes through, and
    // SelectChannelPointers sorts the channels by it.
    const int nIn = sideChainUsed ? nInConnected : std::min(nOutputs, nInConnected);

    // Parts no longer than the block size the buffers were made for: nothing is dropped or replaced.
    for (int done = 0; done < frames;)
    {
        // For a block size of 512, 1200 frames run as 512, 512 and 176. All pointers move on by
        // done, and the state of the modules carries over from part to part.
        const int n = std::min(frames - done, blockSize_);
        std::array<const double*, kInputChannels> partIn{};
        for (int c = 0; c < nInConnected; ++c) partIn[static_cast<unsigned>(c)] = in[static_cast<unsigned>(c)] + done;
        std::array<double*, kOutputChannels> partOut{};
        for (int c = 0; c < nOutputs; ++c) partOut[static_cast<unsigned>(c)] = outputs[c] + done;
        ProcessPart(s, partIn.data(), nInConnected, partOut.data(), nOutputs, n, transport, sideChainUsed, nIn);
        done += n;
    }
    // Once per host block, after its last part. The index is the element's place in eq_, since
    // settings and equalisers stand in the same order.
    for (auto& e : eq_) e.PublishResponseIfWanted(s.filter[static_cast<unsigned>(&e - eq_.data())]);
    Publish();
}

void StripProcessor::ProcessPart(const StripSettings& s, const double* const* in, int nInConnected, double* const* out,
                                 int nOut, int n, const TransportInfo& transport, bool sideChainUsed, int nIn)
{
    // ProcessSmartSilence sets this when the part is silent. The displays then get zeros for the
    // inputs, in keeping with what the chain hears.
    bool zeroedInput = false;
    if (s.smartSilence != 0)
        ProcessSmartSilence(s, in, out, n, nIn, nOut, sideChainUsed, transport.hostBypass, zeroedInput);
    else
        RunPath(s, in, out, n, nIn, nOut, sideChainUsed, transport.hostBypass);

    if (s.displayConfiguration == DisplayFeeds::kVuDisplay) return;
    std::array<const double*, kInputChannels> feedIn{};
    for (int c = 0; c < nInConnected; ++c) feedIn[static_cast<unsigned>(c)] = zeroedInput ? zeros_.data() : in[c];
    // Takes the same nIn and side-chain flag as the chain, so the displays see the same channel
    // layout. It has to follow the processing, because the output pointers are read for the
    // finished samples.
    const Channels ch = SelectChannelPointers(feedIn.data(), nIn, out, nOut, sideChainUsed);
    const FeedChannels feed{ch.inL, ch.inR, ch.scL, ch.scR, ch.outL, ch.outR, n};
    feeds_.Fill(s, feed, hostRate_, GainOf(s.inVolumeL), GainOf(s.inVolumeR), transport);
}

void StripProcessor::RunPath(const StripSettings& s, const double* const* in, double* const* out, int n, int nIn,
                             int nOut, bool sideChainUsed, bool hostBypass)
{
    // At the host rate the chain works straight on the arrays it is given. Otherwise it works
    // between the oversampler's own: 512 samples at factor 2 become k = 1024 frames, and the
    // down-sampler turns them back into n.
    if (factor_ == 1)
    {
        ProcessSamples(s, in, out, n, nIn, nOut, sideChainUsed, hostBypass);
        return;
    }
    const int k = oversampler_.Upsample(in, n, nIn);
    ProcessSamples(s, oversampler_.UpsampledInputs(), oversampler_.OversampledOutputs(), k, nIn, nOut, sideChainUsed,
                   hostBypass);
    oversampler_.Downsample(out, k, n, nOut);
}

void StripProcessor::ProcessSmartSilence(const StripSettings& s, const double* const* in, double* const* out, int n,
                                         int nIn, int nOut, bool sideChainUsed, bool hostBypass, bool& zeroedInput)
{
    const double threshold = SmartSilence::Threshold(s.smartSilence, s.sspCustomThreshold);
    // A resampler's kernel reaches as far behind its delay as ahead of it, so its tail takes its latency once more.
    const bool silent = silence_.Measure(in, nIn, n, threshold, latency_ + oversampler_.GetLatency());
    published_.inputLevelDb.store(silence_.InputLevelDb(), kRelaxed);
    zeroedInput = silent;
    const bool fading = silence_.Advance(silent, n);
    // Settled in silence the chain is not run at all: its state stands still and the outputs are
    // cleared. The refresh counter still has to move, or the refresh flag would not be raised
    // while the silence lasts.
    if (!fading && silent)
    {
        published_.silent.store(true, kRelaxed);
        ClearChannelBuffers(out, n, nOut);
        AdvanceUiRefresh(n);
        return;
    }
    // While silent the chain hears silence; the host's input is left as it is.
    std::array<const double*, kInputChannels> source{};
    for (int c = 0; c < nIn; ++c) source[static_cast<unsigned>(c)] = silent ? zeros_.data() : in[c];
    RunPath(s, source.data(), out, n, nIn, nOut, sideChainUsed, hostBypass);
    if (!fading) return;
    // One step per sample and one factor for all channels, so the fade leaves the stereo image
    // where it is. The factor is 1 minus the position, near 1 while processing and near 0 in
    // silence.
    for (int i = 0; i < n; ++i)
    {
        const double g = silence_.Step(silent);
        for (int c = 0; c < nOut; ++c) out[c][i] *= g;
    }
    if (!silent) return;
    // Once the fade has settled the chain stops, and nothing would bring the readings down. The
    // meters are therefore reset softly and the followers put to rest here, except the two total
    // holds, which keep what they hold.
    for (auto& m : meters_) m.SoftReset();
    for (int f = 0; f < kFollowerCount; ++f)
        if (f != kTotalLeftHold && f != kTotalRightHold) followers_[static_cast<unsigned>(f)].Rest();
}

void StripProcessor::AdvanceUiRefresh(int n)
{
    uiRefreshCounter_ += n;
    if (uiRefreshCounter_ < uiRefreshPeriod_) return;
    // The remainder is kept, so the refreshes stay evenly spaced. With a period of 960, a counter
    // of 950 and 2048 more frames give 2998: the flag is raised once and the counter goes on from
    // 118.
    uiRefreshCounter_ %= uiRefreshPeriod_;
    uiRefreshFlag_.store(true, std::memory_order_relaxed);
}

void StripProcessor::Publish()
{
    // The values are stored one by one, so a reader may see some from this block next to some from
    // the last. Nothing that reads them may count on a matching set.
    for (int m = 0; m < kMeterCount; ++m)
    {
        const MeterChannel& meter = meters_[static_cast<unsigned>(m)];
        published_.meterDb[static_cast<unsigned>(m)].store(meter.ValueDb(), kRelaxed);
        published_.meterLevel[static_cast<unsigned>(m)].store(meter.Reading(), kRelaxed);
        published_.meterMaximum[static_cast<unsigned>(m)].store(meter.LinearOffset() * meter.Maximum(), kRelaxed);
    }
    for (int f = 0; f < kFollowerCount; ++f)
    {
        published_.follower[static_cast<unsigned>(f)].store(followers_[static_cast<unsigned>(f)].Output(), kRelaxed);
        published_.followerMax[static_cast<unsigned>(f)].store(followers_[static_cast<unsigned>(f)].Maximum(),
                                                               kRelaxed);
    }
}

void StripProcessor::ProcessSamples(const StripSettings& s, const double* const* in, double* const* out, int n, int nIn,
                                    int nOut, bool sideChainUsed, bool hostBypass)
{
    const Channels ch = SelectChannelPointers(in, nIn, out, nOut, sideChainUsed);
    BlockContext c{};
    c.inGainL = GainOf(s.inVolumeL);
    c.inGainR = GainOf(s.inVolumeR);
    c.outGainL = GainOf(s.outVolumeL);
    c.outGainR = GainOf(s.outVolumeR);
    // When this is false, modules with a placement ignore it and work on the left channel alone.
    // Meters and totals of the right side are then not fed to their meter channels and followers.
    c.stereo = s.forceMono == 0 && nOut > 1;
    c.bypassed = s.byPass == 1 || hostBypass;
    c.anySolo = false;
    // A solo counts even on a module that is off. Active means on and, as soon as there is a solo,
    // soloed itself, so this loop has to finish before the next one can decide.
    for (int b = kBlockEq1; b <= kBlockSat; ++b) c.anySolo = c.anySolo || HeaderOf(s, b).solo == 1;
    for (int b = kBlockEq1; b <= kBlockSat; ++b)
    {
        const ModuleHeader& h = HeaderOf(s, b);
        c.active[static_cast<unsigned>(b)] = h.onOff == 1 && (!c.anySolo || h.solo == 1);
        blocks_[static_cast<unsigned>(b)].active = c.active[static_cast<unsigned>(b)];
    }
    // The first metering point stays in the run list, so its frame count keeps up with that of the
    // point in the tail, which lets MeasureMeters run the meters as one set.
    c.idle[kVuMeter] = false;
    c.idle[kGate1] = DynamicsIdle(s.gate[0].header, kBlockGate0, kGateFollower);
    c.idle[kGate2] = DynamicsIdle(s.gate[1].header, kBlockGate1, kGateFollower + 1);
    c.idle[kDees1] = DynamicsIdle(s.dees[0].header, kBlockDees0, kDeesFollower);
    c.idle[kDees2] = DynamicsIdle(s.dees[1].header, kBlockDees1, kDeesFollower + 1);
    c.idle[kComp1] = DynamicsIdle(s.comp[0].header, kBlockComp0, kCompFollower);
    c.idle[kComp2] = DynamicsIdle(s.comp[1].header, kBlockComp1, kCompFollower + 1);
    c.idle[kNoise] = s.analogOnOff == 0 && faders_[kBlockNoise].GetState() == ModuleFader::kOff;
    c.idle[kSat] = s.saturation.header.onOff == 0 && faders_[kBlockSat].GetState() == ModuleFader::kOff;
    for (int e = 0; e < 2; ++e)
    {
        // BeginBlock is called for both equalisers, the inactive one too. Written inside the ||
        // below, the call would be skipped for that one.
        const bool eqIdle = eq_[static_cast<unsigned>(e)].BeginBlock(s.filter[static_cast<unsigned>(e)]);
        c.idle[static_cast<unsigned>(kEq1 + e)] = !c.active[static_cast<unsigned>(kBlockEq1 + e)] || eqIdle;
    }
    // A limiter that was switched off stays in the list until its fade is over and its follower
    // has fallen to 0. Dropped sooner, its gain reduction would stand still at the last value.
    for (int j = 0; j < 2; ++j)
        c.idle[static_cast<unsigned>(kLimit1 + j)] =
            s.limit[static_cast<unsigned>(j)].header.onOff == 0 &&
            faders_[static_cast<unsigned>(kBlockLimit0 + j)].GetState() == ModuleFader::kOff &&
            followers_[static_cast<unsigned>(kLimitFollower + j)].Value() == 0.0;
    c.matchConstant = levelMatch_.GetMode() == LevelMatch::kOff;
    // With matching off one gain holds for the whole part, so it is fetched once with zeros for
    // the samples. The tails then multiply by it and need no reference signal.
    c.matchGain = c.matchConstant ? levelMatch_.ProcessSample(0.0, 0.0, 0.0, 0.0, false) : 1.0;
    c.totalCount = 0;
    for (int b : {kBlockComp0, kBlockComp1, kBlockLimit0, kBlockLimit1, kBlockDees0, kBlockDees1})
        if (c.active[static_cast<unsigned>(b)])
        {
            // Placement and block of a slot belong together. The fixed order of this list is also
            // the order in which both tails multiply the gains, so that they round alike.
            c.totalPlacements[static_cast<unsigned>(c.totalCount)] = HeaderOf(s, b).placement;
            c.totalBlocks[static_cast<unsigned>(c.totalCount++)] = b;
        }
    c.totalsIdle = c.totalCount == 0;
    // The totals go on running without an active module until their followers, holds included,
    // have returned to 0.
    for (int f = kTotalLeft; f <= kTotalRightHold; ++f)
        c.totalsIdle = c.totalsIdle && followers_[static_cast<unsigned>(f)].Value() == 0.0;
    c.runCount = 0;
    for (int k = 0; k < kModuleCount; ++k)
    {
        // Routing order without the idle modules: slots holding 1, 4 and 10 with module 4 idle
        // give the run 1, 10.
        const int id = routing_[k];
        if (id >= 0 && id < kModuleCount && !c.idle[static_cast<unsigned>(id)])
            c.run[static_cast<unsigned>(c.runCount++)] = id;
    }

    const bool forceMono = s.forceMono != 0;
    const double target = c.bypassed ? 1.0 : 0.0;

    // Running and settled: each module takes the whole part in turn, so that its recursion runs over consecutive
    // samples instead of waiting for the rest of the chain between two of them.
    if (!frameByFrame_ && !c.bypassed && bypassPosition_ == target)
    {
        // The pre-draw has to come before the modules run, since it reads the faders and counters
        // as they stand at the start of the part. It is given back directly after them.
        const bool predrawn = !ModuleMajorSafe(c);
        if (predrawn) PredrawRandoms(s, c, n);
        ProcessModuleMajor(s, c, ch.inL, ch.inR, ch.scL, ch.scR, ch.outL, ch.outR, n, nOut);
        if (predrawn) ReleaseRandoms();
        MeasureMeters(s, c.stereo);
        AdvanceUiRefresh(n);
        return;
    }

    for (int i = 0; i < n; ++i)
    {
        double L = ch.inL[i];
        double R = ch.inR[i];
        // The dry delay is fed on each frame, bypassed or not, so it already holds the recent
        // input when a bypass begins.
        const double dL = dry_[0].Process(L);
        const double dR = dry_[1].Process(R);
        bool fading = false;
        if (bypassPosition_ != target)
        {
            bypassPosition_ = (bypassPosition_ - target) * bypassCoefficient_ + target;
            fading = bypassPosition_ > kFaderSettled && bypassPosition_ < 1.0 - kFaderSettled;
            // Settled: the position lands on its target, so the following frames skip the glide.
            if (!fading && std::fabs(bypassPosition_ - target) < kFaderSettled) bypassPosition_ = target;
        }
        // A settled bypass skips the chain, so filters, envelopes and meter feeds stand still
        // until the bypass ends.
        if (!fading && c.bypassed)
        {
            L = dL;
            R = dR;
        }
        else
        {
            ProcessChain(s, c, L, R, ch.scL[i], ch.scR[i]);
            if (fading)
            {
                // The dry signal carries the limiters' delay, so the two line up and can be mixed
                // without comb filtering. A position of 0.25 gives 75 % chain and 25 % dry.
                const double p = bypassPosition_;
                L = (1.0 - p) * L + p * dL;
                R = (1.0 - p) * R + p * dR;
            }
        }
        ch.outL[i] = L;
        // With one output outR is outL, and writing it would replace the left sample just stored.
        // Forced mono puts the left result on both outputs.
        if (nOut > 1) ch.outR[i] = forceMono ? L : R;
    }
    MeasureMeters(s, c.stereo);
    AdvanceUiRefresh(n);
}

// ---- The chain --------------------------------------------------------------------------------------------------

void StripProcessor::MeasureMeters(const StripSettings& s, bool stereo)
{
    using Selection = MeterChannel::Selection;
    // Both points are fed once a frame, so their counts agree and the four meters run as one set.
    const std::array<int, 2> counts = meterFeedCount_;
    // Taken over and cleared first, so that the feeds of the next part start at index 0 again.
    meterFeedCount_ = {};
    std::array<MeterChannel::BlockJob, kMeterCount> jobs{};
    int jobCount = 0;
    for (int first = 0; first < kMeterCount; first += 2)
    {
        // The jobs of one call share a frame count, so different counts at the two points split
        // the meters into two calls.
        if (first == 2 && counts[0] != counts[1])
        {
            MeterChannel::ProcessBlocks(jobs.data(), jobCount, counts[0]);
            jobCount = 0;
        }
        const double* l = meterFeed_[static_cast<unsigned>(first)].data();
        const double* r = meterFeed_[static_cast<unsigned>(first + 1)].data();
        auto* left = &meters_[static_cast<unsigned>(first)];
        // In display mode 3 the left meter of a pair reads both channels and the right one is not
        // run. In the other modes each channel has its own meter, and the right one runs in stereo
        // only.
        if (s.meterDisplayMode == 3)
        {
            jobs[static_cast<unsigned>(jobCount++)] = {left, l, r, stereo ? Selection::Both : Selection::First};
            continue;
        }
        jobs[static_cast<unsigned>(jobCount++)] = {left, l, l, Selection::First};
        if (stereo) jobs[static_cast<unsigned>(jobCount++)] = {left + 1, r, r, Selection::Second};
    }
    MeterChannel::ProcessBlocks(jobs.data(), jobCount, counts[1]);
}

void StripProcessor::ProcessChain(const StripSettings& s, const BlockContext& c, double& L, double& R, double scL,
                                  double scR)
{
    double refL = 0.0;
    double refR = 0.0;
    // scL and scR are this method's own copies, which the head may replace by delayed values for
    // the modules that follow. If several modules monitor their side chain, the last one in
    // routing order is heard, because it overwrites monL and monR.
    ChainHead(s, c, L, R, scL, scR, refL, refR);
    bool monitored = false;
    double monL = 0.0;
    double monR = 0.0;
    for (int k = 0; k < c.runCount; ++k)
        RunModule(s, c, c.run[static_cast<unsigned>(k)], L, R, scL, scR, monitored, monL, monR);
    ChainTail(s, c, L, R, refL, refR, monitored, monL, monR);
}

double StripProcessor::TotalGainOf(int block) const
{
    // The answer belongs to the module's latest frame, so it has to be read before the module
    // takes another one. A limiter gives the lower of its two channel gains. A block that is
    // neither compressor nor limiter is taken for a de-esser.
    switch (block)
    {
    case kBlockComp0:
    case kBlockComp1:
        return comp_[static_cast<unsigned>(block - kBlockComp0)].GainValue();
    case kBlockLimit0:
    case kBlockLimit1:
    {
        const Limiter& lim = limit_[static_cast<unsigned>(block - kBlockLimit0)];
        return std::min(lim.DisplayGainL(), lim.DisplayGainR());
    }
    default:
        return dees_[static_cast<unsigned>(block - kBlockDees0)].GrDisplay();
    }
}

bool StripProcessor::ModuleMajorSafe(const BlockContext& c)
{
    // The analog noise and the saturation draw from one random source frame by frame; run one after the other they
    // would draw in another order.
    int drawing = 0;
    for (int k = 0; k < c.runCount; ++k)
        if (c.run[static_cast<unsigned>(k)] == kNoise || c.run[static_cast<unsigned>(k)] == kSat) ++drawing;
    // With at most one drawing module there is nothing to interleave, so its direct draws already
    // come in frame order.
    return drawing <= 1;
}

void StripProcessor::PredrawRandoms(const StripSettings& s, const BlockContext& c, int n)
{
    // The faders and counters step here as the frames will step them; the copies go once the draws are taken.
    ModuleFader noiseFader = faders_[kBlockNoise];
    ModuleFader satFader = faders_[kBlockSat];
    const bool satBoth = c.stereo && s.saturation.header.placement == kPlacementStereo;
    std::array<int, 2> counter = {sat_[0].Counter(), sat_[1].Counter()};
    // Arrays 0 and 1 belong to the left and right noise, 2 and 3 to the left and right saturation.
    // Each pointer moves on its own, as the four use up different amounts.
    std::array<double*, 4> next = {draws_[0].data(), draws_[1].data(), draws_[2].data(), draws_[3].data()};
    auto satDraws = [&](int r)
    {
        const Saturation& sat = sat_[static_cast<unsigned>(r)];
        int& k = counter[static_cast<unsigned>(r)];
        // Counts like Saturation::Drives: with a period of 100 and a counter of 99 this frame
        // draws twice and the counter restarts at 0.
        if (!sat.Fluctuates() || ++k < sat.Period()) return;
        k = 0;
        double*& d = next[static_cast<unsigned>(2 + r)];
        *d++ = StripRandom::Unit();
        *d++ = StripRandom::Unit();
    };
    // The two drawing modules in slot order.
    std::array<int, 2> order{};
    int count = 0;
    for (int k = 0; k < c.runCount && count < 2; ++k)
    {
        const int id = c.run[static_cast<unsigned>(k)];
        if (id == kNoise || id == kSat) order[static_cast<unsigned>(count++)] = id;
    }
    auto frame = [&]
    {
        for (int k = 0; k < count; ++k)
        {
            const int id = order[static_cast<unsigned>(k)];
            // Next is called once per frame, as ProcessNoise and ProcessSaturation do, and a
            // module whose fader is off takes no draw. Another number of calls would move the
            // frame at which a fade ends and the draws stop.
            if (id == kNoise && noiseFader.Next(s.analogOnOff) != ModuleFader::kOff)
            {
                *next[0]++ = StripRandom::Unit();
                *next[1]++ = StripRandom::Unit();
            }
            if (id == kSat && satFader.Next(s.saturation.header.onOff) != ModuleFader::kOff)
            {
                satDraws(0);
                if (satBoth) satDraws(1);
            }
        }
    };
    auto rests = [](const ModuleFader& f, int on)
    { return f.GetState() != ModuleFader::kFading && f.Output() == std::fabs(static_cast<double>(on)); };
    if (!rests(noiseFader, s.analogOnOff) || !rests(satFader, s.saturation.header.onOff))
    {
        for (int i = 0; i < n; ++i) frame();
    }
    else
    {
        // Faders at rest step nothing, so the frames between two draws of the saturation take only the noise's two
        // draws each: those runs are drawn in a plain loop, and the frames where a record draws take the steps above.
        const bool noiseOn = noiseFader.GetState() != ModuleFader::kOff;
        const bool satOn = satFader.GetState() != ModuleFader::kOff;
        for (int i = 0; i < n;)
        {
            // With a period of 100 and a counter of 90 the next 9 frames take no saturation draw,
            // and the tenth goes through frame(). The shorter distance of the two records counts,
            // so that neither runs past its draw.
            int run = n - i;
            for (int r = 0; r < (satBoth ? 2 : 1) && satOn; ++r)
            {
                const Saturation& sat = sat_[static_cast<unsigned>(r)];
                if (sat.Fluctuates())
                    run = std::min(run, std::max(sat.Period() - counter[static_cast<unsigned>(r)] - 1, 0));
            }
            if (noiseOn)
                for (int j = 0; j < run; ++j)
                {
                    *next[0]++ = StripRandom::Unit();
                    *next[1]++ = StripRandom::Unit();
                }
            // The frames just passed over would have stepped the counters, so these move on by the
            // same amount before frame() looks at them.
            for (int r = 0; r < (satBoth ? 2 : 1) && satOn; ++r)
                if (sat_[static_cast<unsigned>(r)].Fluctuates()) counter[static_cast<unsigned>(r)] += run;
            i += run;
            if (i == n) break;
            frame();
            ++i;
        }
    }
    // From here on the modules read these arrays from the start and in order, so ReleaseRandoms
    // has to follow when the part is done.
    noise_[0].UseDraws(draws_[0].data());
    noise_[1].UseDraws(draws_[1].data());
    sat_[0].UseDraws(draws_[2].data());
    sat_[1].UseDraws(draws_[3].data());
}

void StripProcessor::ReleaseRandoms()
{
    // Otherwise a later part without a pre-draw would read on behind the numbers made for this
    // one.
    for (auto& n : noise_) n.UseDraws(nullptr);
    for (auto& sat : sat_) sat.UseDraws(nullptr);
}

int StripProcessor::TotalsModule(int block)
{
    // The way back from a block to its routing id, for the six blocks that count towards the total
    // gain reduction.
    switch (block)
    {
    case kBlockComp0:
        return kComp1;
    case kBlockComp1:
        return kComp2;
    case kBlockLimit0:
        return kLimit1;
    case kBlockLimit1:
        return kLimit2;
    case kBlockDees0:
        return kDees1;
    default:
        return kDees2;
    }
}

void StripProcessor::ProcessModuleMajor(const StripSettings& s, const BlockContext& c, const double* inL,
                                        const double* inR, const double* scL, const double* scR, double* outL,
                                        double* outR, int n, int nOut)
{
    ChainBuffers& b = chainBuffers_;
    // Nothing is read from the dry rings on this path. They are filled so that a bypass in a later
    // part finds the recent input there.
    dry_[0].Write(inL, n);
    dry_[1].Write(inR, n);
    if (c.anySolo)
        for (int i = 0; i < n; ++i)
        {
            // Local copies, because the head writes the delayed and scaled values back through its
            // references while the input arrays are const.
            double L = inL[i];
            double R = inR[i];
            double sL = scL[i];
            double sR = scR[i];
            ChainHead(s, c, L, R, sL, sR, b.refL[static_cast<unsigned>(i)], b.refR[static_cast<unsigned>(i)]);
            b.L[static_cast<unsigned>(i)] = L;
            b.R[static_cast<unsigned>(i)] = R;
            b.scL[static_cast<unsigned>(i)] = sL;
            b.scR[static_cast<unsigned>(i)] = sR;
        }
    else
    {
        // Without solo rings the head is the input gains and phases, and for a running match its reference.
        InputStage(inL, b.L.data(), n, c.inGainL, s.phase0Invert != 0);
        InputStage(inR, b.R.data(), n, c.inGainR, s.phase1Invert != 0);
        std::copy_n(scL, n, b.scL.data());
        std::copy_n(scR, n, b.scR.data());
        if (!c.matchConstant)
        {
            // The reference of a running match is the input either behind or ahead of gain and
            // phase. A constant match reads no reference, so the copies are left out for it.
            const bool afterInput = s.qvrnStartPosition == 0;
            std::copy_n(afterInput ? b.L.data() : inL, n, b.refL.data());
            std::copy_n(afterInput ? b.R.data() : inR, n, b.refR.data());
        }
    }
    bool monitored = false;
    for (int k = 0; k < c.runCount; ++k)
    {
        const int id = c.run[static_cast<unsigned>(k)];
        std::array<int, 6> recorded{};
        int recordCount = 0;
        // Finds the slots of the totals table that this module has to fill. The tail runs after
        // the modules have gone through the whole part, when TotalGainOf would answer for the last
        // frame alone, so the gain of each frame is kept.
        for (int t = 0; t < c.totalCount; ++t)
            if (TotalsModule(c.totalBlocks[static_cast<unsigned>(t)]) == id)
                recorded[static_cast<unsigned>(recordCount++)] = t;
        // Through a copy, so that the frame loops below keep theirs in a register.
        bool blockMonitored = monitored;
        const bool ranBlock = RunModuleBlock(s, c, id, n, recorded, recordCount, blockMonitored);
        monitored = blockMonitored;
        // False means that the block method has changed neither samples nor state, so the loop
        // below can take the part from its first frame. A new early return in a block method has
        // to keep to this.
        if (ranBlock) continue;
        for (int i = 0; i < n; ++i)
        {
            const auto f = static_cast<unsigned>(i);
            RunModule(s, c, id, b.L[f], b.R[f], b.scL[f], b.scR[f], monitored, b.monL[f], b.monR[f]);
            for (int r = 0; r < recordCount; ++r)
            {
                const int t = recorded[static_cast<unsigned>(r)];
                b.totals[f * kTotalSlots + static_cast<unsigned>(t)] =
                    TotalGainOf(c.totalBlocks[static_cast<unsigned>(t)]);
            }
        }
    }
    BlockTail(s, c, monitored, outL, outR, n, nOut);
}

void StripProcessor::BlockTail(const StripSettings& s, const BlockContext& c, bool monitored, double* outL,
                               double* outR, int n, int nOut)
{
    // ChainTail's steps, each over the block.
    ChainBuffers& b = chainBuffers_;
    double* L = b.L.data();
    double* R = b.R.data();
    if (monitored)
    {
        std::copy_n(b.monL.data(), n, L);
        std::copy_n(b.monR.data(), n, R);
    }
    const bool stereo = c.stereo;
    // One buffer in three stretches of n: the clipper's ratios, then the left and the right totals
    // at n and 2n. It therefore needs room for 3n values.
    double* ratios = b.deferred.data();
    bool clipRests = false;
    auto match = [&]
    {
        if (c.matchConstant)
        {
            Scale(L, R, n, c.matchGain, c.matchGain);
            return;
        }
        // A running match takes its factors from the samples at its own place in the stage.
        double* gains = b.work[2].data();
        levelMatch_.ProcessBlock(b.refL.data(), b.refR.data(), L, R, stereo, gains, n);
        for (int i = 0; i < n; ++i)
        {
            L[i] *= gains[i];
            R[i] *= gains[i];
        }
    };
    // The result says whether the clipper left the whole part alone. FeedDeferred then gets a null
    // pointer in place of the ratios.
    auto clip = [&] { clipRests = clipper_.ProcessBlock(L, R, n, stereo, s.clipOnOff == 1, ratios); };
    RunOutputStage(
        s, match, [&] { Scale(L, R, n, c.outGainL, c.outGainR); }, clip);
    // FeedMeters(2, ...) for each frame.
    const auto k = static_cast<std::size_t>(meterFeedCount_[1]);
    // Appended behind what is already waiting, and taken ahead of the monitor stage, so the output
    // meters show the output signal whatever is chosen for listening.
    std::copy_n(L, n, meterFeed_[2].data() + k);
    std::copy_n(R, n, meterFeed_[3].data() + k);
    meterFeedCount_[1] += n;

    if (stereo)
    {
        MonitorStage(L, R, n, s.monitorMode0, s.monitorMode1 == 1);
        if (n > 0) lastRight_ = R[n - 1];
        std::copy_n(L, n, outL);
        std::copy_n(R, n, outR);
    }
    else
    {
        std::copy_n(L, n, outL);
        if (nOut > 1)
        {
            if (s.forceMono != 0)
                std::copy_n(L, n, outR);
            else
                std::fill_n(outR, n, lastRight_);
        }
    }

    double* totalL = ratios + n;
    double* totalR = ratios + 2 * static_cast<std::ptrdiff_t>(n);
    if (!c.totalsIdle)
    {
        // Each frame's products in slot order, a slot at a time.
        std::fill_n(totalL, n, 1.0);
        std::fill_n(totalR, n, 1.0);
        for (int t = 0; t < c.totalCount; ++t)
        {
            // The table is stored frame by frame, so the values of one slot lie kTotalSlots apart.
            const double* gains = &b.totals[static_cast<unsigned>(t)];
            const int placement = c.totalPlacements[static_cast<unsigned>(t)];
            // A left placement lowers just the left total and a right one just the right total;
            // stereo, mid and side count for both. Gains of 0.5 and 0.8 multiply to 0.4, which
            // ends as a reduction of 0.6.
            if (placement != kPlacementRight)
                for (int i = 0; i < n; ++i) totalL[i] *= gains[static_cast<std::ptrdiff_t>(i) * kTotalSlots];
            if (placement != kPlacementLeft)
                for (int i = 0; i < n; ++i) totalR[i] *= gains[static_cast<std::ptrdiff_t>(i) * kTotalSlots];
        }
        for (int i = 0; i < n; ++i)
        {
            // A product above 1 counts as no reduction, so the followers are not fed negative
            // values.
            totalL[i] = 1.0 - std::min(totalL[i], 1.0);
            totalR[i] = 1.0 - std::min(totalR[i], 1.0);
        }
    }
    FeedDeferred(c, clipRests ? nullptr : ratios, totalL, totalR, n);
}

void StripProcessor::FeedDeferred(const BlockContext& c, const double* clip, const double* totalL, const double* totalR,
                                  int n)
{
    // Each follower takes its frames in order, as ChainTail feeds them; the holds follow the totals' outputs.
    if (clip != nullptr)
        FeedFollowerBlock(kClipper, clip, n);
    else if (followers_[kClipper].Value() != 0.0)
    {
        // Every ratio 1: what rests the clipper's follower, which only a follower still moving needs.
        double* ones = chainBuffers_.work[0].data();
        std::fill_n(ones, n, 1.0);
        followers_[kClipper].ProcessBlock(ones, n);
    }
    // The modules' followers left for now and the totals side by side, but for a total that rests; then the totals'
    // holds, which mostly only count.
    ChainBuffers& b = chainBuffers_;
    std::array<PeakHoldFollower::Job, ChainBuffers::kDeferredFollowers + 2> jobs{};
    int count = 0;
    for (int k = 0; k < b.deferredCount; ++k)
        jobs[static_cast<unsigned>(count++)] = {
            &followers_[static_cast<unsigned>(b.deferredFollowers[static_cast<unsigned>(k)])],
            b.followerInputs[static_cast<unsigned>(k)].data(), 1, nullptr};
    // Emptied now, so that the next part can fill the list from its first place. The jobs still
    // point at the copied inputs, which nothing overwrites before the call below.
    b.deferredCount = 0;
    // Mono has no right total, and idle totals are fed neither themselves nor through their holds.
    const int sides = c.totalsIdle ? 0 : c.stereo ? 2 : 1;
    for (int side = 0; side < sides; ++side)
    {
        const int total = side == 0 ? kTotalLeft : kTotalRight;
        const double* x = side == 0 ? totalL : totalR;
        double* held = chainBuffers_.work[static_cast<unsigned>(side)].data();
        // A resting total puts out one constant value, so its follower need not run. Its hold
        // still gets n frames, as it counts its time by them.
        if (FollowerRests(total, x, n))
            std::fill_n(held, n, followers_[static_cast<unsigned>(total)].Output());
        else
            jobs[static_cast<unsigned>(count++)] = {&followers_[static_cast<unsigned>(total)], x, 1, held};
    }
    PeakHoldFollower::ProcessSideBySide(jobs.data(), count, n);
    // Has to follow the side by side run, which writes the totals' outputs that the holds take as
    // input.
    for (int side = 0; side < sides; ++side)
        FeedFollowerBlock(side == 0 ? kTotalLeftHold : kTotalRightHold,
                          chainBuffers_.work[static_cast<unsigned>(side)].data(), n);
}

void StripProcessor::DeferFollowerBlock(int f, const double* x, int n)
{
    if (FollowerRests(f, x, n)) return;
    ChainBuffers& b = chainBuffers_;
    // With no place left the follower runs at once. It is independent of the others, so its result
    // is the same.
    if (b.deferredCount == ChainBuffers::kDeferredFollowers)
    {
        followers_[static_cast<unsigned>(f)].ProcessBlock(x, n);
        return;
    }
    // A copy, because x lies in a work buffer that the next module overwrites before FeedDeferred
    // gets to run.
    std::copy_n(x, n, b.followerInputs[static_cast<unsigned>(b.deferredCount)].data());
    b.deferredFollowers[static_cast<unsigned>(b.deferredCount++)] = f;
}

bool StripProcessor::RunLimitBlock(const StripSettings& s, const BlockContext& c, int j, int n,
                                   const std::array<int, 6>& recorded, int recordCount)
{
    // Only a limiter whose fader rests on and that runs: the others take the frame path's steps.
    const ModuleHeader& h = s.limit[static_cast<unsigned>(j)].header;
    const ModuleFader& fader = faders_[static_cast<unsigned>(kBlockLimit0 + j)];
    if (h.onOff != 1 || fader.GetState() != ModuleFader::kOn || fader.Output() != 1.0) return false;
    // While another module is soloed the solo rings make up this limiter's delay, and ProcessLimit
    // passes the samples on as they are.
    if (c.anySolo && h.solo != 1) return false;
    ChainBuffers& b = chainBuffers_;
    double* L = b.L.data();
    double* R = b.R.data();
    const int placement = c.stereo ? h.placement : kPlacementStereo;
    const bool both = c.stereo && placement == kPlacementStereo;
    if (placement != kPlacementStereo)
        for (int i = 0; i < n; ++i) EncodePlacement(L[i], R[i], placement);
    double* outL = b.work[0].data();
    double* outR = b.work[1].data();
    double* display = b.work[2].data();
    // The outputs go to work buffers, since the blend below still needs the input. The display
    // gain is written for each frame, as the totals and the follower want one value a frame.
    limit_[static_cast<unsigned>(j)].ProcessBlock(L, R, both, outL, outR, display, n,
                                                  {b.work[3].data(), b.work[4].data()});
    // A one-channel placement leaves the other channel to the ring's delay, in outR, which it does not use.
    if (!both) placementRings_[static_cast<unsigned>(j)].ProcessBlock(R, outR, n);
    // The fader's blend at rest, as the frame path computes it.
    const double p = fader.Output();
    for (int i = 0; i < n; ++i)
    {
        L[i] = (1.0 - p) * L[i] + p * outL[i];
        R[i] = (1.0 - p) * R[i] + p * outR[i];
    }
    if (placement != kPlacementStereo)
        for (int i = 0; i < n; ++i) DecodePlacement(L[i], R[i], placement);
    double* totals = b.totals.data();
    for (int r = 0; r < recordCount; ++r)
    {
        // Stored before display is turned into a reduction below, because the totals multiply the
        // gains themselves.
        const auto slot = static_cast<unsigned>(recorded[static_cast<unsigned>(r)]);
        for (int i = 0; i < n; ++i) totals[static_cast<unsigned>(i) * kTotalSlots + slot] = display[i];
    }
    if (c.active[static_cast<unsigned>(kBlockLimit0 + j)])
        for (int i = 0; i < n; ++i) display[i] = 1.0 - std::min(display[i], 1.0);
    else
        std::fill_n(display, n, 0.0);
    FeedFollowerBlock(kLimitFollower + j, display, n);
    return true;
}

bool StripProcessor::RunDynamicsBlock(const StripSettings& s, const BlockContext& c, int id, int n,
                                      const std::array<int, 6>& recorded, int recordCount, bool& monitored)
{
    // Modules whose fader rests on; fading ones take the frame path's steps.
    const int block = DynamicsBlock(id);
    const bool gate = block == kBlockGate0 || block == kBlockGate1;
    const bool dees = block == kBlockDees0 || block == kBlockDees1;
    const ModuleHeader& h = HeaderOf(s, block);
    const ModuleFader& fader = faders_[static_cast<unsigned>(block)];
    if (h.onOff != 1 || fader.GetState() != ModuleFader::kOn || fader.Output() != 1.0) return false;
    ChainBuffers& b = chainBuffers_;
    double* L = b.L.data();
    double* R = b.R.data();
    double* sL = b.work[0].data();
    double* sR = b.work[1].data();
    const int placement = c.stereo ? h.placement : kPlacementStereo;
    const bool both = c.stereo && placement == kPlacementStereo;
    ModuleBlock& module = blocks_[static_cast<unsigned>(block)];
    // The frame path's steps for the side chain and the placement, each over the block. A gate or compressor reads
    // its side chain where it lies unless the cuts filter it: an internal one placed with the module is its input.
    const bool filtered = h.scLowCutOn != 0 || h.scHighCutOn != 0;
    if (!dees && !filtered)
    {
        sL = h.scMode == 1 ? b.scL.data() : L;
        sR = h.scMode == 1 ? b.scR.data() : R;
    }
    else
    {
        // The filters and the placement work on these copies. Modules further down the chain still
        // read b.scL and b.scR, which have to stay as the head left them.
        std::copy_n(h.scMode == 1 ? b.scL.data() : L, n, sL);
        std::copy_n(h.scMode == 1 ? b.scR.data() : R, n, sR);
    }
    if (filtered)
        for (int i = 0; i < n; ++i) module.FilterSideChain(h, sL[i], sR[i]);
    if (h.scMonitor != 0)
    {
        // Taken behind the filters but ahead of the placement, so the monitor plays left and right
        // and not, for example, mid and side.
        monitored = true;
        std::copy_n(sL, n, b.monL.data());
        std::copy_n(sR, n, b.monR.data());
    }
    // False when sL is the module's own input: the loop below already encodes that as L, and a
    // second pass with a right placement would swap the channels back. An external side chain is
    // placed for the de-essers alone, as on the frame path.
    const bool scEncoded = (dees || h.scMode == 0) && sL != L;
    if (placement != kPlacementStereo)
        for (int i = 0; i < n; ++i)
        {
            if (scEncoded) EncodePlacement(sL[i], sR[i], placement);
            EncodePlacement(L[i], R[i], placement);
        }
    // With one channel at work the module gets that same channel on both inputs.
    const double* inR = both ? R : L;
    const double* sc2 = both ? sR : sL;
    // A gate or compressor writes each frame after reading it, so it runs in place; one channel placed leaves b alone.
    double* outL = dees ? b.work[2].data() : L;
    // In a one-channel placement R holds the channel that has to stay as it is, so the module's
    // second output goes to a work buffer and is not used.
    double* outR = dees || !both ? b.work[3].data() : R;
    // gain: each frame's reading for the totals; reduction: the follower's gain, as the frame path computes them.
    double* gain = b.work[4].data();
    double* reduction = b.work[5].data();
    int follower = 0;
    if (gate)
    {
        gate_[static_cast<unsigned>(block - kBlockGate0)].ProcessBlock(L, inR, sL, sc2, outL, outR, gain, n);
        follower = kGateFollower + block - kBlockGate0;
    }
    else if (!dees)
    {
        comp_[static_cast<unsigned>(block - kBlockComp0)].ProcessBlock(
            L, inR, sL, sc2, s.comp[static_cast<unsigned>(block - kBlockComp0)].mix, outL, outR, gain, n);
        follower = kCompFollower + block - kBlockComp0;
    }
    // The follower shows reduction, so its gain is cut at 1, while gain keeps the full value for
    // the totals.
    if (!dees)
        for (int i = 0; i < n; ++i) reduction[i] = std::min(gain[i], 1.0);
    else
    {
        const int k = block - kBlockDees0;
        const DeesSettings& d = s.dees[static_cast<unsigned>(k)];
        DeEsser& de = dees_[static_cast<unsigned>(k)];
        de.ProcessBlock(L, inR, sL, sc2, !both, d.listenMode, d.wideBand == 0, outL, outR, gain, reduction, n);
        // The de-esser hands out a reduction where gate and compressor hand out a gain. Turned
        // round here, a 0.3 becomes 0.7 and all three share the conversion further down.
        for (int i = 0; i < n; ++i) reduction[i] = 1.0 - reduction[i];
        follower = kDeesFollower + k;
    }
    const bool active = c.active[static_cast<unsigned>(block)];
    if (outL != L) std::copy_n(outL, n, L);
    if (both && outR != R) std::copy_n(outR, n, R);
    if (placement != kPlacementStereo)
        for (int i = 0; i < n; ++i) DecodePlacement(L[i], R[i], placement);
    for (int r = 0; r < recordCount; ++r)
    {
        double* slot = &b.totals[static_cast<unsigned>(recorded[static_cast<unsigned>(r)])];
        for (int i = 0; i < n; ++i) slot[static_cast<std::ptrdiff_t>(i) * kTotalSlots] = gain[i];
    }
    // A module that is on but kept out by another's solo feeds zeros, so its reading falls back
    // and does not stand still.
    if (active)
        for (int i = 0; i < n; ++i) reduction[i] = 1.0 - reduction[i];
    else
        std::fill_n(reduction, n, 0.0);
    DeferFollowerBlock(follower, reduction, n);
    return true;
}

bool StripProcessor::RunModuleBlock(const StripSettings& s, const BlockContext& c, int id, int n,
                                    const std::array<int, 6>& recorded, int recordCount, bool& monitored)
{
    if (id == kLimit1 || id == kLimit2) return RunLimitBlock(s, c, id - kLimit1, n, recorded, recordCount);
    if (id == kVuMeter)
    {
        // FeedMeters(0, ...) for each frame.
        const auto k = static_cast<std::size_t>(meterFeedCount_[0]);
        // The samples are read at the meter's place in the routing and go on unchanged, so moving
        // that module changes what is metered and not what is heard.
        std::copy_n(chainBuffers_.L.data(), n, meterFeed_[0].data() + k);
        std::copy_n(chainBuffers_.R.data(), n, meterFeed_[1].data() + k);
        meterFeedCount_[0] += n;
        return true;
    }
    if (id == kGate1 || id == kGate2 || id == kDees1 || id == kDees2 || id == kComp1 || id == kComp2)
        return RunDynamicsBlock(s, c, id, n, recorded, recordCount, monitored);
    if (id == kSat || id == kNoise)
    {
        // Only while the module's fader rests on; a fading one takes the frame path's steps.
        const bool sat = id == kSat;
        const ModuleFader& fader = faders_[sat ? kBlockSat : kBlockNoise];
        const int on = sat ? s.saturation.header.onOff : s.analogOnOff;
        if (on != 1 || fader.GetState() != ModuleFader::kOn || fader.Output() != 1.0) return false;
        double* L = chainBuffers_.L.data();
        double* R = chainBuffers_.R.data();
        if (!sat)
        {
            AnalogNoise::ProcessPair(noise_[0], noise_[1], L, R, n);
            return true;
        }
        const int placement = c.stereo ? s.saturation.header.placement : kPlacementStereo;
        const bool both = c.stereo && placement == kPlacementStereo;
        // The wet signal needs buffers of its own because the mix still reads the dry one: a mix
        // of 30 takes 0.3 of wet and 0.7 of dry.
        double* wetL = chainBuffers_.work[0].data();
        double* wetR = chainBuffers_.work[1].data();
        if (placement != kPlacementStereo)
            for (int i = 0; i < n; ++i) EncodePlacement(L[i], R[i], placement);
        // With one channel at work just the first record steps. PredrawRandoms relies on that and
        // draws nothing for the second.
        if (both)
            Saturation::ProcessPair(sat_[0], sat_[1], L, R, wetL, wetR, n);
        else
            sat_[0].ProcessBlock(L, wetL, n);
        // The mix as the frame path blends it.
        const double m = s.saturation.mix / 100.0;
        for (int i = 0; i < n; ++i)
        {
            L[i] = m * wetL[i] + (1.0 - m) * L[i];
            if (both) R[i] = m * wetR[i] + (1.0 - m) * R[i];
        }
        if (placement != kPlacementStereo)
            for (int i = 0; i < n; ++i) DecodePlacement(L[i], R[i], placement);
        return true;
    }
    if (id != kEq1 && id != kEq2) return false;
    const int e = id - kEq1;
    // True, because passing the samples on unchanged is all that RunModule would do for an
    // inactive equaliser.
    if (!c.active[static_cast<unsigned>(kBlockEq1 + e)]) return true;
    const EqSettings& eq = s.filter[static_cast<unsigned>(e)];
    const int placement = c.stereo ? eq.header.placement : kPlacementStereo;
    double* L = chainBuffers_.L.data();
    double* R = chainBuffers_.R.data();
    if (placement != kPlacementStereo)
        for (int i = 0; i < n; ++i) EncodePlacement(L[i], R[i], placement);
    eq_[static_cast<unsigned>(e)].ProcessBlock(eq, L, R, n, c.stereo && placement == kPlacementStereo);
    if (placement != kPlacementStereo)
        for (int i = 0; i < n; ++i) DecodePlacement(L[i], R[i], placement);
    return true;
}

void StripProcessor::ChainHead(const StripSettings& s, const BlockContext& c, double& L, double& R, double& scL,
                               double& scR, double& refL, double& refR)
{
    if (c.anySolo)
    {
        // A limiter that is on but not soloed stops running; its rings keep the delay the latency reports.
        for (int j = 0; j < 2; ++j)
        {
            const ModuleHeader& h = s.limit[static_cast<unsigned>(j)].header;
            // A limiter that is off has no delay to make up, and a soloed one still runs and makes
            // its own.
            if (h.onOff == 0 || h.solo == 1) continue;
            auto& rings = soloRings_[static_cast<unsigned>(j)];
            L = rings[0].Process(L);
            R = rings[1].Process(R);
            // The side chain is delayed along with the main channels. Otherwise an external one
            // would reach the modules behind earlier than the sound it belongs to.
            scL = rings[2].Process(scL);
            scR = rings[3].Process(scR);
        }
    }
    // Taken behind the solo rings, so that the reference has the same delay as the signal it is
    // compared with.
    refL = L;
    refR = R;
    L *= c.inGainL;
    R *= c.inGainR;
    if (s.phase0Invert != 0) L = -L;
    if (s.phase1Invert != 0) R = -R;
    if (s.qvrnStartPosition == 0)
    {
        refL = L;
        refR = R;
    }
}

void StripProcessor::RunModule(const StripSettings& s, const BlockContext& c, int id, double& L, double& R, double scL,
                               double scR, bool& monitored, double& monL, double& monR)
{
    const bool stereo = c.stereo;
    switch (id)
    {
    case kVuMeter:
        FeedMeters(0, L, R);
        break;
    case kGate1:
    case kGate2:
    case kDees1:
    case kDees2:
    case kComp1:
    case kComp2:
        ProcessDynamics(s, c, id, L, R, scL, scR, monitored, monL, monR);
        break;
    case kNoise:
        ProcessNoise(s, L, R);
        break;
    case kEq1:
    case kEq2:
    {
        const int e = id - kEq1;
        if (!c.active[static_cast<unsigned>(kBlockEq1 + e)]) break;
        const EqSettings& eq = s.filter[static_cast<unsigned>(e)];
        const int placement = stereo ? eq.header.placement : kPlacementStereo;
        // A one-channel placement puts the chosen channel into L and passes false below, so the
        // equaliser works on that one. Decoding with the same placement then brings left and right
        // back.
        EncodePlacement(L, R, placement);
        eq_[static_cast<unsigned>(e)].Process(eq, L, R, stereo && placement == kPlacementStereo);
        DecodePlacement(L, R, placement);
        break;
    }
    case kSat:
    {
        const int placement = stereo ? s.saturation.header.placement : kPlacementStereo;
        EncodePlacement(L, R, placement);
        ProcessSaturation(s, L, R, stereo && placement == kPlacementStereo);
        DecodePlacement(L, R, placement);
        break;
    }
    case kLimit1:
    case kLimit2:
    {
        const int j = id - kLimit1;
        const int placement = stereo ? s.limit[static_cast<unsigned>(j)].header.placement : kPlacementStereo;
        EncodePlacement(L, R, placement);
        ProcessLimit(s, c, j, L, R, stereo && placement == kPlacementStereo);
        DecodePlacement(L, R, placement);
        const Limiter& lim = limit_[static_cast<unsigned>(j)];
        // The lower gain decides, so the meter shows the deeper reduction: 0.7 and 0.9 give 0.3.
        // An inactive limiter feeds 0, which lets the follower fall until ProcessSamples can drop
        // the module from the run list.
        const double g = std::min(lim.DisplayGainL(), lim.DisplayGainR());
        FeedFollower(kLimitFollower + j,
                     c.active[static_cast<unsigned>(kBlockLimit0 + j)] ? 1.0 - std::min(g, 1.0) : 0.0);
        break;
    }
    default:
        break;
    }
}

void StripProcessor::ChainTail(const StripSettings& s, const BlockContext& c, double& L, double& R, double refL,
                               double refR, bool monitored, double monL, double monR)
{
    const bool stereo = c.stereo;
    if (monitored)
    {
        // Replaces the signal ahead of the output stage, so a monitored side chain passes match,
        // output fader and clipper as well.
        L = monL;
        R = monR;
    }

    // Output stage.
    auto match = [&]
    {
        // A running match is called once a frame and measures L and R as they stand at its place
        // in the stage, so moving the call would change its gain.
        const double g = c.matchConstant ? c.matchGain : levelMatch_.ProcessSample(refL, refR, L, R, stereo);
        L *= g;
        R *= g;
    };
    auto clip = [&] { FeedFollower(kClipper, clipper_.ProcessSample(L, R, stereo, s.clipOnOff == 1)); };
    RunOutputStage(
        s, match,
        [&]
        {
            L *= c.outGainL;
            R *= c.outGainR;
        },
        clip);
    FeedMeters(2, L, R);

    if (stereo)
    {
        const bool inPlace = s.monitorMode1 == 1;
        const double l = L;
        const double r = R;
        switch (s.monitorMode0)
        {
        case 1:
            R = inPlace ? l : 0.0;
            break;
        case 2:
            L = inPlace ? r : 0.0;
            break;
        case 3:
            L = R = (l + r) * 0.5;
            break;
        case 4:
            L = (l - r) * 0.5;
            R = inPlace ? L : -L;
            break;
        default:
            break;
        }
        lastRight_ = R;
    }
    else
    {
        R = lastRight_;
    }

    // Total gain reduction of the compressors, limiters and de-essers.
    if (c.totalsIdle) return;
    double gL = 1.0;
    double gR = 1.0;
    for (int t = 0; t < c.totalCount; ++t)
    {
        const double gain = TotalGainOf(c.totalBlocks[static_cast<unsigned>(t)]);
        const int placement = c.totalPlacements[static_cast<unsigned>(t)];
        if (placement != kPlacementRight) gL *= gain;
        if (placement != kPlacementLeft) gR *= gain;
    }
    FeedFollower(kTotalLeft, 1.0 - std::min(gL, 1.0));
    if (stereo) FeedFollower(kTotalRight, 1.0 - std::min(gR, 1.0));
    // The hold takes the total's new output, so it has to be fed after the total within the frame.
    FeedFollower(kTotalLeftHold, followers_[kTotalLeft].Output());
    if (stereo) FeedFollower(kTotalRightHold, followers_[kTotalRight].Output());
}

bool StripProcessor::DynamicsIdle(const ModuleHeader& h, int block, int follower) const
{
    // Being off is not enough. The fade must be over and the follower back at 0, or the sound
    // would jump and the reading stand still. Side-chain monitoring and the cuts also keep the
    // module in the list, since ProcessDynamics carries them out whatever the fader's state.
    return h.onOff == 0 && faders_[static_cast<unsigned>(block)].GetState() == ModuleFader::kOff && h.scMonitor == 0 &&
           h.scLowCutOn == 0 && h.scHighCutOn == 0 && followers_[static_cast<unsigned>(follower)].Value() == 0.0;
}

void StripProcessor::ProcessDynamics(const StripSettings& s, const BlockContext& c, int id, double& L, double& R,
                                     double scL, double scR, bool& monitored, double& monL, double& monR)
{
    const int block = DynamicsBlock(id);
    const ModuleHeader& h = HeaderOf(s, block);
    const bool stereo = c.stereo;
    double sL = h.scMode == 1 ? scL : L;
    double sR = h.scMode == 1 ? scR : R;
    // Called in each fader state, and ahead of both the monitor and the placement, so the filters
    // see left and right and the monitor works with the module switched off.
    blocks_[static_cast<unsigned>(block)].FilterSideChain(h, sL, sR);
    if (h.scMonitor != 0)
    {
        monitored = true;
        monL = sL;
        monR = sR;
    }
    const bool dees = block == kBlockDees0 || block == kBlockDees1;
    const int placement = stereo ? h.placement : kPlacementStereo;
    // An internal side chain listens where the module works; an external one is placed only for the de-essers.
    if (dees || h.scMode == 0) EncodePlacement(sL, sR, placement);
    EncodePlacement(L, R, placement);
    const bool both = stereo && placement == kPlacementStereo;

    ModuleFader& fader = faders_[static_cast<unsigned>(block)];
    // Next moves the fade on by one frame, so it is called exactly once here, and its result holds
    // for the whole frame.
    const int state = fader.Next(h.onOff);
    double gain = 1.0;
    if (state == ModuleFader::kOff)
    {
        // While the module is off its gain state is put back on each frame. It then starts from
        // rest when switched on again, and the gain read for the follower below is that of the
        // resting state.
        switch (block)
        {
        case kBlockGate0:
        case kBlockGate1:
            gate_[static_cast<unsigned>(block - kBlockGate0)].Open();
            break;
        case kBlockComp0:
        case kBlockComp1:
            comp_[static_cast<unsigned>(block - kBlockComp0)].Reset();
            break;
        default:
            dees_[static_cast<unsigned>(block - kBlockDees0)].Reset();
            break;
        }
    }
    else
    {
        const double s2 = both ? sR : sL;
        double outL = 0.0;
        double outR = 0.0;
        switch (block)
        {
        case kBlockGate0:
        case kBlockGate1:
        {
            Gate& g = gate_[static_cast<unsigned>(block - kBlockGate0)];
            g.ProcessSample(L, both ? R : L, sL, s2);
            outL = g.OutL();
            outR = g.OutR();
            break;
        }
        case kBlockComp0:
        case kBlockComp1:
        {
            const int i = block - kBlockComp0;
            Compressor& comp = comp_[static_cast<unsigned>(i)];
            comp.ProcessSample(L, both ? R : L, sL, s2, s.comp[static_cast<unsigned>(i)].mix);
            outL = comp.OutL();
            outR = comp.OutR();
            break;
        }
        default:
        {
            const int i = block - kBlockDees0;
            const DeesSettings& d = s.dees[static_cast<unsigned>(i)];
            DeEsser& de = dees_[static_cast<unsigned>(i)];
            de.ProcessSample(L, both ? R : L, sL, s2, !both, d.listenMode, d.wideBand == 0);
            outL = de.OutL();
            outR = de.OutR();
            break;
        }
        }
        // With the fade over, the module's output is taken as it is. During a fade p blends it
        // with the input, so switching makes no click. The second channel is written only in
        // stereo; otherwise R is the channel the module leaves alone.
        if (state == ModuleFader::kOn)
        {
            L = outL;
            if (both) R = outR;
        }
        else
        {
            const double p = fader.Output();
            L = (1.0 - p) * L + p * outL;
            if (both) R = (1.0 - p) * R + p * outR;
        }
    }
    // Stands outside the branches, because the encoding above was done in each fader state, off
    // included.
    DecodePlacement(L, R, placement);

    int follower = 0;
    switch (block)
    {
    case kBlockGate0:
    case kBlockGate1:
        follower = kGateFollower + block - kBlockGate0;
        gain = std::min(gate_[static_cast<unsigned>(block - kBlockGate0)].GainValue(), 1.0);
        break;
    case kBlockComp0:
    case kBlockComp1:
        follower = kCompFollower + block - kBlockComp0;
        gain = std::min(comp_[static_cast<unsigned>(block - kBlockComp0)].GainValue(), 1.0);
        break;
    default:
        follower = kDeesFollower + block - kBlockDees0;
        // Turned from a reduction into a gain, since the line at the end turns the gain of all
        // three kinds into a reduction.
        gain = 1.0 - dees_[static_cast<unsigned>(block - kBlockDees0)].MeterReduction();
        break;
    }
    FeedFollower(follower, c.active[static_cast<unsigned>(block)] ? 1.0 - gain : 0.0);
}

void StripProcessor::ProcessLimit(const StripSettings& s, const BlockContext& c, int i, double& a, double& b, bool both)
{
    const ModuleHeader& h = s.limit[static_cast<unsigned>(i)].header;
    ModuleFader& fader = faders_[static_cast<unsigned>(kBlockLimit0 + i)];
    // The fader moves on ahead of the solo test, so a limiter switched while another module is
    // soloed still completes its fade.
    const int state = fader.Next(h.onOff);
    // Off also means no delay, in agreement with LimiterDelaySum and ComputeLatency, which leave
    // such a limiter out.
    if (state == ModuleFader::kOff) return;
    // While another module is soloed the solo rings stand in for this limiter's delay.
    if (c.anySolo && h.solo != 1) return;
    Limiter& lim = limit_[static_cast<unsigned>(i)];
    lim.ProcessSample(a, both ? b : a);
    const double p = state == ModuleFader::kOn ? 1.0 : fader.Output();
    a = (1.0 - p) * a + p * lim.OutL();
    // The channel the limiter does not process goes through a ring of the same delay. Without it
    // left and right, or mid and side, would be apart in time when they are decoded.
    if (both)
        b = (1.0 - p) * b + p * lim.OutR();
    else
        b = (1.0 - p) * b + p * placementRings_[static_cast<unsigned>(i)].Process(b);
}

void StripProcessor::ProcessSaturation(const StripSettings& s, double& a, double& b, bool both)
{
    ModuleFader& fader = faders_[kBlockSat];
    const int state = fader.Next(s.saturation.header.onOff);
    if (state == ModuleFader::kOff) return;
    const double m = s.saturation.mix / 100.0;
    if (state == ModuleFader::kOn)
    {
        a = m * sat_[0].ProcessSample(a) + (1.0 - m) * a;
        if (both) b = m * sat_[1].ProcessSample(b) + (1.0 - m) * b;
        return;
    }
    const double p = fader.Output();
    // Two blends in one: the fade mixes wet into dry, and the mix setting is applied to the
    // result. With m = 0.5 and p = 0.5 that makes 0.75 of the input and 0.25 of the saturated
    // sample.
    a = (1.0 - m) * a + m * ((1.0 - p) * a + p * sat_[0].ProcessSample(a));
    if (both) b = (1.0 - m) * b + m * ((1.0 - p) * b + p * sat_[1].ProcessSample(b));
}

void StripProcessor::ProcessNoise(const StripSettings& s, double& L, double& R)
{
    ModuleFader& fader = faders_[kBlockNoise];
    const int state = fader.Next(s.analogOnOff);
    if (state == ModuleFader::kOff) return;
    // Left is drawn before right, the order that AnalogNoise::ProcessPair and the pre-draw keep
    // to. The noise has no placement, so both channels take a number in mono too; with the fader
    // off none is drawn.
    const double noisyL = noise_[0].ProcessSample(L);
    const double noisyR = noise_[1].ProcessSample(R);
    if (state == ModuleFader::kOn)
    {
        L = noisyL;
        R = noisyR;
        return;
    }
    const double p = fader.Output();
    L = noisyL * p + (1.0 - p) * L;
    R = noisyR * p + (1.0 - p) * R;
}
