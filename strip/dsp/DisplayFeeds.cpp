// Oscilloscope, spectrum and peak-level feeds.
#include "strip/dsp/DisplayFeeds.h"

#include <algorithm>
#include <cmath>

namespace
{
// Turns each finished block into records for the display that is shown. Fill picks one feed by the
// settings; that feed mixes the channels to one value per frame, holds the input and side chain
// back in a delay ring so that they line up with the output, and gathers points in a staged
// record. A full stage is pushed when the next point arrives. The stage indexes outlive a block,
// so one record may span several blocks.
constexpr double kDefaultTempo = 120.0;
constexpr double kMsPerMinute = 60000.0;
constexpr double kInvDbFactor = 0.1151292546497; // ln 10 / 20

// The signal modes "Sum", "Left", "Right", "Mid", "Side" of the oscilloscope and spectrum.
double Trace(int mode, double x0, double x1)
{
    // Modes 0 and 3 both reach the default, so "Sum" and "Mid" give the same trace. Halving keeps
    // two equal channels at their own level: 0.8 and 0.8 give 0.8.
    switch (mode)
    {
    case 1:
        return x0;
    case 2:
        return x1;
    case 4:
        return (x0 - x1) * 0.5;
    default:
        return (x0 + x1) * 0.5;
    }
}

// The same modes for the peak level.
double Magnitude(int mode, double x0, double x1)
{
    // Unlike Trace, mode 0 takes the louder channel and not the average: 0.5 and -0.5 give 0.5
    // here, where Trace gives 0.
    switch (mode)
    {
    case 1:
        return std::fabs(x0);
    case 2:
        return std::fabs(x1);
    case 3:
        return std::fabs((x0 + x1) * 0.5);
    case 4:
        return std::fabs((x0 - x1) * 0.5);
    default:
        return std::max(std::fabs(x0), std::fabs(x1));
    }
}

// Keeps the divisions in SweepMs and FillScope away from a zero or negative tempo.
double Tempo(const TransportInfo& t)
{
    return t.tempo > 0.0 ? t.tempo : kDefaultTempo;
}
} // namespace

DisplayFeeds::DisplayFeeds()
    : scopeStage_(std::make_unique<ScopeFrame>()), spectrumStage_(std::make_unique<SpectrumFrame>())
{
}

void DisplayFeeds::Reset(double hostRate, int peakSpeed, int latency)
{
    for (auto& ring : rings_) ring.Reset(latency);
    peak_.Setup(hostRate, peakSpeed);
    if (lastDecimation_ != 1)
    {
        lastDecimation_ = 1;
        if (collector_.Decimation() != 1) collector_.SetDecimation(1);
    }
}

void DisplayFeeds::SetLatency(int latency)
{
    for (auto& ring : rings_) ring.SetLength(latency);
}

void DisplayFeeds::Fill(const StripSettings& s, const FeedChannels& ch, double hostRate, double inGainL, double inGainR,
                        const TransportInfo& transport)
{
    // The feed of a hidden or paused display does not run at all: its rings and its staged record
    // stand still until it is filled again.
    switch (s.displayConfiguration)
    {
    case kOscilloscope:
        if (s.oscilloscopePause == 0) FillScope(s, ch, hostRate, inGainL, inGainR, transport);
        break;
    case kSpectrum:
        if (s.spectrumPause == 0) FillSpectrum(s, ch, hostRate, inGainL, inGainR);
        break;
    case kPeakLevel:
        if (s.peakDisplayPause == 0) FillPeak(s, ch, hostRate, inGainL, inGainR);
        break;
    default:
        break;
    }
}

double DisplayFeeds::SweepMs(const StripSettings& s, const TransportInfo& transport)
{
    if (s.oscilloscopeDawSyncMode == 0) return s.oscilloscopeLoopLength;
    const int numerator = transport.numerator > 0 ? transport.numerator : 4;
    const int denominator = transport.denominator > 0 ? transport.denominator : 4;
    // Quarter notes in a bar; the cast comes first so that the division is not an integer one. 6/8
    // gives 3, 4/4 gives 4.
    const double bar = static_cast<double>(numerator) / denominator * 4.0;
    double beats = 1.0;
    // Codes 1 to 7 choose a length in quarter notes; code 4 has no case of its own and keeps the
    // one beat set above. At 120 BPM code 1 gives 0.125 * 60000 / 120 = 62.5 ms.
    switch (s.oscilloscopeDawSyncTime)
    {
    case 0:
        beats = transport.loopEndQn - transport.loopStartQn;
        // Catches an empty or reversed loop, and a NaN too, which a plain beats <= 0.0 would let
        // through.
        if (!(beats > 0.0)) beats = 1.0;
        break;
    case 1:
        beats = 0.125;
        break;
    case 2:
        beats = 0.25;
        break;
    case 3:
        beats = 0.5;
        break;
    case 5:
        beats = 2.0;
        break;
    case 6:
        beats = bar;
        break;
    case 7:
        beats = 2.0 * bar;
        break;
    default:
        break;
    }
    return beats * kMsPerMinute / Tempo(transport);
}

void DisplayFeeds::SweepOf(double ms, double hostRate, int& points, int& decimation)
{
    // The cap keeps the value within int before the cast, whose result is undefined beyond that
    // range.
    const double samples = std::min(ms / 1000.0 * hostRate, 2.0e9);
    int n = static_cast<int>(samples);
    int d = 1;
    if (n > kMaxSweep)
    {
        // This is n / kMaxSweep rounded up, so the divided sweep always fits: 88200 samples give 2
        // and 44100 points, 88201 give 3 and 29400 points.
        d = (n - (kMaxSweep + 1)) / kMaxSweep + 2;
        n /= d;
    }
    points = n;
    decimation = d;
}

void DisplayFeeds::FillScope(const StripSettings& s, const FeedChannels& ch, double hostRate, double gL, double gR,
                             const TransportInfo& transport)
{
    int n = 0;
    int d = 1;
    SweepOf(SweepMs(s, transport), hostRate, n, d);
    if (d != lastDecimation_)
    {
        lastDecimation_ = d;
        collector_.SetDecimation(d);
    }
    // A sweep shorter than 32 points would give 0 here; the lower limit of 1 keeps empty records
    // from being pushed.
    const int perRecord = std::clamp(n / kSweepPerRecord, 1, ScopeFrame::kMaxPoints);

    const bool started = !transportWasRunning_ && transport.running;
    transportWasRunning_ = transport.running;
    bool resync = started;
    // The flag is only taken while the transport runs, because && skips the exchange otherwise. A
    // request made while stopped therefore waits for the start.
    if (transport.running && resyncRequest_.exchange(false, std::memory_order_relaxed)) resync = true;
    if (resync)
    {
        // Loop start in samples: 4 quarter notes at 120 BPM and 48000 Hz are 2 s, so 96000.
        const double loopStart = transport.loopStartQn * kMsPerMinute / Tempo(transport) / 1000.0 * hostRate;
        int pos = (static_cast<int>(transport.samplePosition) - static_cast<int>(loopStart)) / d;
        // Before the loop start the cursor counts back from the sweep's end: 100 points early in a
        // sweep of 1000 gives -100 + 999 = 899.
        if (pos < 0) pos = std::max(pos + n - 1, 0);
        // The position must not be negative, since -1 marks a data record; the outer max also
        // covers a sweep of 0 points.
        pos = std::max(std::min(pos, n - 1), 0);
        scopeStage_->ctrlTag = ScopeFrame::kTag;
        scopeStage_->writePosition = pos;
        scopeQueue_.Push(*scopeStage_);
        // Points staged before the jump belong to the old cursor position and are dropped.
        scopeIndex_ = 0;
    }

    std::array<float, PeakCollector::kChannels> frame{};
    const int mode = s.oscilloscopeSignalMode;
    for (int i = 0; i < ch.frames; ++i)
    {
        // The gain applies to the input only, and the output is not delayed because it already
        // carries the latency.
        frame[0] = static_cast<float>(rings_[kScopeIn].Process(Trace(mode, ch.inL[i] * gL, ch.inR[i] * gR)));
        frame[1] = static_cast<float>(rings_[kScopeSc].Process(Trace(mode, ch.scL[i], ch.scR[i])));
        frame[2] = static_cast<float>(Trace(mode, ch.outL[i], ch.outR[i]));
        if (!collector_.Process(frame)) continue;
        // A consumer that falls behind gets fuller records rather than none: past a quarter of the queue the staged
        // record keeps collecting up to its size, so the slots hold about 33000 points and a 100 ms idle gap loses
        // none at any rate up to 330 kHz.
        if (scopeIndex_ >= perRecord &&
            (scopeIndex_ >= ScopeFrame::kMaxPoints || scopeQueue_.Available() < kScopeBacklog))
        {
            ScopeFrame& r = *scopeStage_;
            r.ctrlTag = ScopeFrame::kTag;
            r.channels = ScopeFrame::kChannels;
            r.reserved = 0;
            r.pointCount = scopeIndex_;
            r.sweepSamples = n;
            r.decimation = static_cast<float>(d);
            r.flag = 0;
            // The stage still holds the position of the last resync, which would turn this data
            // record into a cursor move.
            r.writePosition = -1;
            scopeQueue_.Push(r);
            scopeIndex_ = 0;
        }
        // The flush above comes first, so the index is below kMaxPoints here.
        for (int c = 0; c < 3; ++c) scopeStage_->points[c][scopeIndex_] = collector_.Output(c);
        ++scopeIndex_;
    }
}

void DisplayFeeds::FillSpectrum(const StripSettings& s, const FeedChannels& ch, double hostRate, double gL, double gR)
{
    const int mode = s.spectrumSignalMode;
    SpectrumFrame& r = *spectrumStage_;
    for (int i = 0; i < ch.frames; ++i)
    {
        // Checked before storing, so a full frame leaves with the next sample, which then becomes
        // sample 0 of the following frame.
        if (spectrumIndex_ >= SpectrumFrame::kSize)
        {
            r.ctrlTag = SpectrumFrame::kTag;
            r.channels = SpectrumFrame::kChannels;
            r.reserved = 0;
            r.count = SpectrumFrame::kSize;
            r.frameSize = SpectrumFrame::kSize;
            r.sampleRate = static_cast<float>(hostRate);
            r.flag = 0;
            spectrumQueue_.Push(r);
            spectrumIndex_ = 0;
        }
        r.samples[0][spectrumIndex_] =
            static_cast<float>(rings_[kSpectrumIn].Process(Trace(mode, ch.inL[i] * gL, ch.inR[i] * gR)));
        r.samples[1][spectrumIndex_] =
            static_cast<float>(rings_[kSpectrumSc].Process(Trace(mode, ch.scL[i], ch.scR[i])));
        r.samples[2][spectrumIndex_] = static_cast<float>(Trace(mode, ch.outL[i], ch.outR[i]));
        ++spectrumIndex_;
    }
}

void DisplayFeeds::FillPeak(const StripSettings& s, const FeedChannels& ch, double hostRate, double gL, double gR)
{
    const int mode = s.peakDisplaySignalMode;
    // Decibels to linear by e^(dB * ln 10 / 20): -6 dB gives about 0.501.
    const float ceiling = static_cast<float>(std::exp(s.clipCeiling * kInvDbFactor));
    for (int i = 0; i < ch.frames; ++i)
    {
        const double in = rings_[kPeakIn].Process(Magnitude(mode, ch.inL[i] * gL, ch.inR[i] * gR));
        const double out = Magnitude(mode, ch.outL[i], ch.outR[i]);
        if (!peak_.Process(in, out)) continue;
        // The point staged at the previous finished window goes out now, so the display runs one
        // window behind.
        if (peakIndex_ >= 1)
        {
            peakStage_.ctrlTag = PeakLevelPoint::kTag;
            peakStage_.valuesPerPoint = PeakLevelPoint::kValues;
            peakStage_.reserved = 0;
            peakStage_.pointCount = 1;
            peakStage_.pointCount2 = 1;
            peakStage_.sampleRate = static_cast<float>(hostRate);
            peakStage_.flag = 0;
            peakQueue_.Push(peakStage_);
            peakIndex_ = 0;
        }
        peakStage_.outputPeak = static_cast<float>(peak_.FinishedOutput());
        peakStage_.inputPeak = static_cast<float>(peak_.FinishedInput());
        peakStage_.value2 = static_cast<float>(peak_.FinishedThird());
        peakStage_.value3 = 0.0f;
        peakStage_.ceiling = ceiling;
        peakIndex_ = 1;
    }
}
