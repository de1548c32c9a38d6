// Equaliser set-ups, its per-frame step and its response curve.
#include "strip/dsp/EqualiserDsp.h"

#include "library/dsp/BiquadCascade.h"
#include "strip/dsp/StripRandom.h"

#include <algorithm>
#include <cmath>

namespace
{
// Runs a high-pass, five bands and a low-pass in series on one or two channels, each behind a
// fader that blends it in and out. BeginBlock must come first in a block: it lists the sections to
// run, and Process or ProcessBlock then walks that list. Filters are set up either directly by the
// Update methods or through a plan that is begun, prepared aside and applied later; a count of
// set-ups for each section keeps an outdated plan from overwriting newer filters. Copies of the
// filters are published for ResponseDb, so the curve is never read from the running ones.
constexpr int kBandSlope = 1; // two matched sections for the listen filters

// A value moved by up to kToleranceSpan of its range, on a log10 scale or linearly.
double Deviate(double v, double lo, double hi, bool logScale)
{
    // Each call draws exactly one random number, so the order of calls decides which value gets
    // which deviation.
    const double r =
        (StripRandom::Next() / static_cast<double>(StripRandom::kMax) * 2.0 - 1.0) * EqualiserDsp::kToleranceSpan;
    double result;
    if (logScale)
    {
        // Needs v and lo above 0. With limits 10 and 1000, v = 100 sits at u = 0.5; a draw of +0.1
        // moves it to 0.6 and the result to 10^2.2, about 158.
        const double l0 = std::log10(lo);
        const double span = std::log10(hi) - l0;
        const double u = std::clamp((std::log10(v) - l0) / span + r, 0.0, 1.0);
        result = std::pow(10.0, u * span + l0);
    }
    else
    {
        const double u = std::clamp((v - lo) / (hi - lo) + r, 0.0, 1.0);
        result = u * (hi - lo) + lo;
    }
    // Rounding in pow can land just outside the limits even though u is held to 0..1.
    return std::clamp(result, lo, hi);
}

int BandType(int band, int type)
{
    // Only the two outer bands can be shelves, and only with type 0; the three middle bands are
    // bells whatever their type says.
    if (band == EqSettings::kHf && type == 0) return FilterBand::kHighShelf;
    if (band == EqSettings::kLf && type == 0) return FilterBand::kLowShelf;
    return FilterBand::kBell;
}

int ListenType(int band, int type)
{
    // Mirrors BandType case by case, so that a soloed band lets through the region it works on: a
    // high shelf is heard through a high-pass, a bell through a band-pass.
    if (band == EqSettings::kHf && type == 0) return FilterBand::kHighPass;
    if (band == EqSettings::kLf && type == 0) return FilterBand::kLowPass;
    return FilterBand::kBandPass;
}

// A section's fader step and its filter on one or both channels.
template <class Filter>
void RunSection(ModuleFader& fader, bool on, Filter& first, Filter& second, double& a, double& b, bool both)
{
    // The fader moves one step per call, so this must run once per frame, not once per channel.
    switch (fader.Next(on ? 1.0 : 0.0))
    {
    case ModuleFader::kOn:
        a = first.Process(a);
        if (both) b = second.Process(b);
        break;
    case ModuleFader::kFading:
    {
        const double y = fader.Output();
        // The filter is fed the full input and only its output is weighted, so its history is
        // right when the fade ends. At y = 0.25 the result is 0.75 of the input plus 0.25 of the
        // filtered signal.
        a = (1.0 - y) * a + y * first.Process(a);
        if (both) b = (1.0 - y) * b + y * second.Process(b);
        break;
    }
    // An off section leaves the signal alone and does not run its filter, whose history stands
    // still.
    default:
        break;
    }
}

// Signal order of the five bands.
constexpr std::array<int, EqSettings::kBandCount> kBandOrder = {EqSettings::kHf, EqSettings::kHmf, EqSettings::kMf,
                                                                EqSettings::kLmf, EqSettings::kLf};

// A solo counts even on a band that is switched off; the other sections then drop out as well.
bool AnySolo(const EqSettings& s)
{
    for (const auto& band : s.band)
        if (band.solo == 1) return true;
    return false;
}
} // namespace

EqualiserDsp::EqualiserDsp() : response_(std::make_unique<TripleBuffer<Response>>()) {}

void EqualiserDsp::Reset(const EqSettings& settings, double factor, double hostRate, bool tolerances)
{
    const double rate = factor * hostRate;
    // A fresh object clears the filter's history, which has to happen before the set-up that
    // follows.
    for (auto& pair : hp_) pair = FilterPair{};
    UpdateHp(settings, factor, hostRate, tolerances);
    hpFader_.Setup(rate);
    for (auto& pair : lp_) pair = FilterPair{};
    UpdateLp(settings, factor, hostRate, tolerances);
    lpFader_.Setup(rate);
    // With tolerances on, each update draws random numbers, so this order, which is not the signal
    // order, decides which band gets which draws.
    for (int band : {EqSettings::kHf, EqSettings::kLf, EqSettings::kHmf, EqSettings::kMf, EqSettings::kLmf})
    {
        for (auto& filter : bands_[band]) filter = FilterBand{};
        for (auto& filter : listen_[band]) filter = FilterBand{};
        UpdateBand(band, settings, factor, hostRate, tolerances, kChangedAll);
        bandFaders_[band].Setup(rate);
    }
}

namespace
{
// A slope filter's set-up: its frequency for each channel, drawn in channel order.
struct SlopeSetup
{
    std::int32_t kind;
    std::array<double, 2> freq;
    std::int32_t slope;
    double rate;
    bool noCorrection;
};

SlopeSetup DrawSlope(bool highPass, const EqSettings& settings, double factor, double hostRate, bool tolerances)
{
    const double freq = highPass ? settings.hpFreq : settings.lpFreq;
    SlopeSetup setup{highPass ? FilterPair::kLowCut : FilterPair::kHighCut,
                     {freq, freq},
                     highPass ? settings.hpSlope : settings.lpSlope,
                     factor * hostRate,
                     factor > 1.0};
    // Both channels start from the same setting but draw their own deviation, so left and right
    // end up slightly apart. Without tolerances no random number is used up.
    if (tolerances)
        for (double& f : setup.freq) f = Deviate(freq, EqualiserDsp::kFreqMin, EqualiserDsp::kFreqMax, true);
    return setup;
}

// A band's set-up: frequency, gain and Q for each channel, the changed ones drawn in the order frequency, gain, Q.
struct BandSetup
{
    std::int32_t type;
    std::int32_t listenType;
    std::array<double, 2> f, g, q;
    // Points into the settings given to DrawBand, so a set-up must not outlive them.
    const EqBandSettings* values;
    double rate;
    bool noCorrection;
};

BandSetup DrawBand(int band, const EqSettings& settings, double factor, double hostRate, bool tolerances, int changed)
{
    const EqBandSettings& s = settings.band[static_cast<unsigned>(band)];
    BandSetup setup{BandType(band, s.type),
                    ListenType(band, s.type),
                    {s.freq, s.freq},
                    {s.gain, s.gain},
                    {s.q, s.q},
                    &s,
                    factor * hostRate,
                    factor > 1.0};
    if (tolerances)
    {
        using E = EqualiserDsp;
        // A value that is not drawn keeps the plain setting for both channels, not the deviation
        // it had from an earlier set-up.
        if (changed == E::kChangedAll || changed == E::kChangedFreq)
            for (double& v : setup.f) v = Deviate(s.freq, E::kFreqMin, E::kFreqMax, true);
        // Gain is moved linearly because the log scale works only with limits above 0.
        if (changed == E::kChangedAll || changed == E::kChangedGain)
            for (double& v : setup.g) v = Deviate(s.gain, E::kGainMin, E::kGainMax, false);
        if (changed == E::kChangedAll || changed == E::kChangedQ)
            for (double& v : setup.q) v = Deviate(s.q, E::kQMin, E::kQMax, true);
    }
    return setup;
}
} // namespace

void EqualiserDsp::UpdateHp(const EqSettings& settings, double factor, double hostRate, bool tolerances)
{
    const SlopeSetup d = DrawSlope(true, settings, factor, hostRate, tolerances);
    for (int c = 0; c < 2; ++c) hp_[c].Setup(d.kind, d.freq[c], 0.0, kSlopeQ, d.slope, d.rate, d.noCorrection, true);
    // Counting the set-up makes ApplyPlan pass over any plan that noted this section earlier.
    ++setups_[kSectionHp];
    responseDirty_ = true;
}

void EqualiserDsp::UpdateLp(const EqSettings& settings, double factor, double hostRate, bool tolerances)
{
    const SlopeSetup d = DrawSlope(false, settings, factor, hostRate, tolerances);
    for (int c = 0; c < 2; ++c) lp_[c].Setup(d.kind, d.freq[c], 0.0, kSlopeQ, d.slope, d.rate, d.noCorrection, true);
    ++setups_[kSectionLp];
    responseDirty_ = true;
}

void EqualiserDsp::UpdateBand(int band, const EqSettings& settings, double factor, double hostRate, bool tolerances,
                              int changed)
{
    const BandSetup d = DrawBand(band, settings, factor, hostRate, tolerances, changed);
    const EqBandSettings& s = *d.values;
    for (int c = 0; c < 2; ++c)
        bands_[band][c].Setup(d.type, d.f[c], d.g[c], d.q[c], kBandSlope, d.rate, d.noCorrection, true);
    // The listen filters take the plain settings, so both channels of a soloed band are set up
    // alike even with tolerances on.
    for (auto& filter : listen_[band])
        filter.Setup(d.listenType, s.freq, s.gain, s.q, kBandSlope, d.rate, d.noCorrection, true);
    ++setups_[static_cast<std::size_t>(kSectionBand) + static_cast<std::size_t>(band)];
    responseDirty_ = true;
}

void EqualiserDsp::BeginPlan(Plan& plan, const EqSettings& settings, double factor, double hostRate,
                             bool tolerances) const
{
    // The settings are copied, so later edits do not reach a plan that is being prepared.
    plan.settings = settings;
    plan.factor = factor;
    plan.hostRate = hostRate;
    plan.tolerances = tolerances;
    plan.noted = {};
}

void EqualiserDsp::PlanSection(Plan& plan, int section) const
{
    const auto k = static_cast<std::size_t>(section);
    // Only the first call for a section notes it. A repeat would restart its filters and take a
    // newer count, hiding a set-up made in between.
    if (plan.noted[k]) return;
    plan.noted[k] = true;
    // The count ties the noted filters to this moment; ApplyPlan compares it with the count it
    // finds then.
    plan.generation[k] = setups_[k];
    for (int c = 0; c < 2; ++c)
    {
        if (section == kSectionHp) plan.pairs[0][c].Begin(hp_[c]);
        if (section == kSectionLp) plan.pairs[1][c].Begin(lp_[c]);
        if (section >= kSectionBand)
        {
            plan.bands[section - kSectionBand][c].Begin(bands_[section - kSectionBand][c]);
            plan.listen[section - kSectionBand][c].Begin(listen_[section - kSectionBand][c]);
        }
    }
}

// Works only on the plan and leaves the running filters untouched. The section must have gone
// through PlanSection first, which begins the filter plans that Add extends.
void EqualiserDsp::PrepareSection(Plan& plan, int section, int changed)
{
    if (section == kSectionHp || section == kSectionLp)
    {
        const SlopeSetup d =
            DrawSlope(section == kSectionHp, plan.settings, plan.factor, plan.hostRate, plan.tolerances);
        // Indexing by section relies on kSectionHp being 0 and kSectionLp being 1, the slots that
        // PlanSection and ApplyPlan write out as numbers.
        for (int c = 0; c < 2; ++c)
            plan.pairs[section][c].Add(d.kind, d.freq[c], 0.0, kSlopeQ, d.slope, d.rate, d.noCorrection, true);
        return;
    }
    const int band = section - kSectionBand;
    const BandSetup d = DrawBand(band, plan.settings, plan.factor, plan.hostRate, plan.tolerances, changed);
    const EqBandSettings& s = *d.values;
    for (int c = 0; c < 2; ++c)
        plan.bands[band][c].Add(d.type, d.f[c], d.g[c], d.q[c], kBandSlope, d.rate, d.noCorrection, true);
    for (auto& filter : plan.listen[band])
        filter.Add(d.listenType, s.freq, s.gain, s.q, kBandSlope, d.rate, d.noCorrection, true);
}

bool EqualiserDsp::ApplyPlan(const Plan& plan)
{
    bool applied = false;
    for (int section = 0; section < kSectionCount; ++section)
    {
        const auto k = static_cast<std::size_t>(section);
        // A section set up since it was noted keeps its newer filters. If the count was 5 when
        // noted and an update made it 6, the plan's version is passed over.
        if (!plan.noted[k] || plan.generation[k] != setups_[k]) continue;
        for (int c = 0; c < 2; ++c)
        {
            if (section == kSectionHp) hp_[c].Apply(plan.pairs[0][c]);
            if (section == kSectionLp) lp_[c].Apply(plan.pairs[1][c]);
            if (section >= kSectionBand)
            {
                bands_[section - kSectionBand][c].Apply(plan.bands[section - kSectionBand][c]);
                listen_[section - kSectionBand][c].Apply(plan.listen[section - kSectionBand][c]);
            }
        }
        // The plan's own count is now outdated too, so applying the same plan twice has no effect
        // the second time.
        ++setups_[k];
        applied = true;
    }
    // An update may have marked the curve already, so a plan that applied nothing must not clear
    // the mark.
    responseDirty_ = responseDirty_ || applied;
    return applied;
}

bool EqualiserDsp::BeginBlock(const EqSettings& settings)
{
    const bool anySolo = AnySolo(settings);
    runCount_ = 0;
    auto add = [this](ModuleFader& fader, bool target, FilterPair* pair, FilterBand* band)
    {
        // A section that was just switched off stays in the list until its fader reaches kOff;
        // dropping it at once would cut the fade-out short.
        if (target || fader.GetState() != ModuleFader::kOff)
            runs_[static_cast<unsigned>(runCount_++)] = {&fader, target, pair, band};
    };
    // Any solo takes out the high-pass and low-pass, so the soloed band is heard without them.
    add(hpFader_, settings.hpOnOff == 1 && !anySolo, hp_.data(), nullptr);
    for (int band : kBandOrder)
    {
        const EqBandSettings& s = settings.band[static_cast<unsigned>(band)];
        // The band's fader serves both sets of filters, and the solo setting picks which set it
        // drives for this block.
        auto& filters = s.solo != 0 ? listen_[band] : bands_[band];
        add(bandFaders_[band], s.onOff == 1 && (!anySolo || s.solo == 1), nullptr, filters.data());
    }
    add(lpFader_, settings.lpOnOff == 1 && !anySolo, lp_.data(), nullptr);
    // True means that no section has anything to do and the signal would pass through unchanged.
    return runCount_ == 0;
}

void EqualiserDsp::Process(const EqSettings& settings, double& a, double& b, bool both)
{
    if (settings.header.onOff != 1) return;
    for (int k = 0; k < runCount_; ++k)
    {
        const SectionRun& run = runs_[static_cast<unsigned>(k)];
        // Each entry in the list carries either a slope pair or a band, and the other pointer is
        // null.
        if (run.pair != nullptr)
            RunSection(*run.fader, run.target, run.pair[0], run.pair[1], a, b, both);
        else
            RunSection(*run.fader, run.target, run.band[0], run.band[1], a, b, both);
    }
}

bool EqualiserDsp::LoadSteady(const SectionRun& run, bool both, int& count)
{
    // The cascade neither steps nor applies a fader, so only a section that is fully on and meant
    // to stay on may join it.
    if (!run.target || run.fader->GetState() != ModuleFader::kOn || run.fader->Output() != 1.0) return false;
    std::array<Biquad*, FilterPair::kMaxSections> left{};
    std::array<Biquad*, FilterPair::kMaxSections> right{};
    std::array<Biquad*, FilterBand::kSectionCount + 1> band{};
    auto steady = [&](int channel, std::array<Biquad*, FilterPair::kMaxSections>& out)
    {
        if (run.pair != nullptr) return run.pair[channel].SteadySections(out);
        const int n = run.band[channel].SteadySections(band);
        // A negative count means the band is not steady; the max turns that into copying nothing.
        std::copy_n(band.begin(), std::max(n, 0), out.begin());
        return n;
    };
    const int n = steady(0, left);
    // Both channels must have the same number of sections, as each cascade stage handles a left
    // and a right one together. Leaving here, before count is touched, keeps a refused section out
    // of the cascade.
    if (n < 0 || (both && steady(1, right) != n)) return false;
    for (int i = 0; i < n; ++i)
    {
        const auto k = static_cast<unsigned>(count++);
        const auto j = static_cast<unsigned>(i);
        pairLeft_[k] = left[j];
        pairRight_[k] = both ? right[j] : nullptr;
        // With one channel the left section fills both lanes, and the null in pairRight_ tells
        // RunSteady that there is no right one to write back.
        pairs_[k].Load(*left[j], both ? *right[j] : *left[j]);
    }
    return true;
}

void EqualiserDsp::RunSteady(int count, double* a, double* b, int n, bool both)
{
    // With one channel, a is passed for both lanes. They hold equal states, so they compute equal
    // samples, and b is left alone.
    RunBiquadCascade(pairs_.data(), count, a, both ? b : a, n);
    // The cascade ran on loaded copies. Without writing them back, the next block or a later fade
    // would go on from old histories.
    for (int k = 0; k < count; ++k)
        pairs_[static_cast<unsigned>(k)].Store(*pairLeft_[static_cast<unsigned>(k)],
                                               pairRight_[static_cast<unsigned>(k)]);
}

void EqualiserDsp::ProcessBlock(const EqSettings& settings, double* a, double* b, int n, bool both)
{
    if (settings.header.onOff != 1) return;
    // Neighbouring steady sections are gathered into one cascade; a fading one breaks the chain
    // and runs frame by frame. With steady, fading, steady this makes a cascade of the first, a
    // frame loop for the second and another cascade for the third. Running whole sections one
    // after another gives the same result as going frame by frame, since a section depends only on
    // its input and its own state.
    for (int k = 0; k < runCount_;)
    {
        int count = 0;
        int next = k;
        while (next < runCount_ && LoadSteady(runs_[static_cast<unsigned>(next)], both, count)) ++next;
        if (next > k)
        {
            RunSteady(count, a, b, n, both);
            k = next;
            continue;
        }
        // Reached only when section k itself is not steady. It stays on this path for all n frames
        // even if its fade ends among them.
        const SectionRun& run = runs_[static_cast<unsigned>(k++)];
        for (int i = 0; i < n; ++i)
        {
            if (run.pair != nullptr)
                RunSection(*run.fader, run.target, run.pair[0], run.pair[1], a[i], b[i], both);
            else
                RunSection(*run.fader, run.target, run.band[0], run.band[1], a[i], b[i], both);
        }
    }
}

void EqualiserDsp::PublishResponse(const EqSettings& settings)
{
    // The back slot is filled completely before Publish hands it over, so the reader never sees
    // half a response.
    Response& r = response_->Back();
    r.hp = hp_;
    r.lp = lp_;
    r.bands = bands_;
    r.listen = listen_;
    r.settings = settings;
    response_->Publish();
    responseDirty_ = false;
}

void EqualiserDsp::PublishResponseIfWanted(const EqSettings& settings)
{
    // When the curve is dirty the || skips the exchange, so a waiting request stays set and leads
    // to one more publish at the next call.
    if (responseDirty_ || responseRequested_.exchange(false, std::memory_order_relaxed)) PublishResponse(settings);
}

double EqualiserDsp::ResponseDb(double frequency, double sampleRate, bool firstChannel)
{
    if (frequency < 0.0) responseRequested_.store(true, std::memory_order_relaxed);
    // A negative frequency marks the start of a new curve: it asks for a fresh response and moves
    // on to the newest one published. Other calls stay with the one already held, so all points of
    // a curve come from the same settings.
    Response& r = frequency < 0.0 ? response_->TakeNewest() : response_->Front();
    const EqSettings& s = r.settings;
    const int c = firstChannel ? 0 : 1;
    if (s.header.onOff != 1) return 0.0;
    const bool anySolo = AnySolo(s);
    double db = 0.0;
    // Sections in series multiply their gains, so their decibels add up: +3 and -5 give -2.
    if (s.hpOnOff == 1 && !anySolo) db += r.hp[c].ResponseDb(frequency, sampleRate);
    for (int band : kBandOrder)
    {
        const EqBandSettings& b = s.band[static_cast<unsigned>(band)];
        // The same choice of sections as in BeginBlock, but without the faders, so the curve shows
        // the end state while a section is still fading.
        if (b.onOff != 1 || (anySolo && b.solo != 1)) continue;
        db += (b.solo != 0 ? r.listen[band][c] : r.bands[band][c]).ResponseDb(frequency, sampleRate);
    }
    if (s.lpOnOff == 1 && !anySolo) db += r.lp[c].ResponseDb(frequency, sampleRate);
    return db;
}
