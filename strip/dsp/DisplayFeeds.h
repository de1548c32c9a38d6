// The audio side of the oscilloscope, spectrum and peak-level displays: after each block, the shown display's
// records are filled from the host-rate input, side chain and output and pushed to its queue.
#pragma once

#include "strip/dsp/DelayRing.h"
#include "strip/dsp/DisplayFeedQueue.h"
#include "strip/dsp/DisplayRecords.h"
#include "strip/dsp/PeakCollector.h"
#include "strip/dsp/PeakLevelFeed.h"
#include "strip/dsp/StripSettings.h"

#include <array>
#include <atomic>
#include <memory>

// The host-rate channels of one block, as the channel selection picked them.
struct FeedChannels
{
    const double* inL;
    const double* inR;
    const double* scL;
    const double* scR;
    const double* outL;
    const double* outR;
    int frames;
};

class DisplayFeeds
{
public:
    static constexpr int kScopeCapacity = 33;
    // Records waiting from which the oscilloscope's records grow to their full size.
    static constexpr int kScopeBacklog = kScopeCapacity / 4;
    static constexpr int kSpectrumCapacity = 5;
    static constexpr int kPeakCapacity = 33;
    // Longest sweep in points, and the points of one sweep that one record carries.
    static constexpr int kMaxSweep = 44100;
    static constexpr int kSweepPerRecord = 32;

    enum Display
    {
        kVuDisplay = 0,
        kOscilloscope = 1,
        kSpectrum = 2,
        kPeakLevel = 3,
    };

    DisplayFeeds();

    // DSP reset: the rings cleared at the plug-in latency, the peak windows for the host rate, decimation 1.
    void Reset(double hostRate, int peakSpeed, int latency);
    // Parameter path: the input and side-chain traces wait for the plug-in latency to line up with the output.
    void SetLatency(int latency);
    void SetPeakSpeed(double hostRate, int speed) { peak_.Setup(hostRate, speed); }
    // Any thread: the oscilloscope lines up with the transport at its next block while the transport runs.
    void RequestResync() { resyncRequest_.store(true, std::memory_order_relaxed); }

    // Audio thread, after the block: fills the feed of the shown display unless it is paused.
    void Fill(const StripSettings& s, const FeedChannels& ch, double hostRate, double inGainL, double inGainR,
              const TransportInfo& transport);

    // Editor thread: the queues the idle handler drains.
    DisplayFeedQueue<ScopeFrame>& ScopeQueue() { return scopeQueue_; }
    DisplayFeedQueue<SpectrumFrame>& SpectrumQueue() { return spectrumQueue_; }
    DisplayFeedQueue<PeakLevelPoint>& PeakQueue() { return peakQueue_; }

    // Sweep length in points and samples per point for a sweep in ms; exposed for tests.
    static void SweepOf(double ms, double hostRate, int& points, int& decimation);
    // Sweep time in ms by the sync settings; a transport without tempo or metre counts as 120 BPM in 4/4.
    static double SweepMs(const StripSettings& s, const TransportInfo& transport);

private:
    enum Ring
    {
        kScopeIn = 0,
        kScopeSc = 1,
        kSpectrumIn = 2,
        kSpectrumSc = 3,
        kPeakIn = 4,
        kRingCount = 5,
    };

    void FillScope(const StripSettings& s, const FeedChannels& ch, double hostRate, double gL, double gR,
                   const TransportInfo& transport);
    void FillSpectrum(const StripSettings& s, const FeedChannels& ch, double hostRate, double gL, double gR);
    void FillPeak(const StripSettings& s, const FeedChannels& ch, double hostRate, double gL, double gR);

    DisplayFeedQueue<ScopeFrame> scopeQueue_{kScopeCapacity};
    DisplayFeedQueue<SpectrumFrame> spectrumQueue_{kSpectrumCapacity};
    DisplayFeedQueue<PeakLevelPoint> peakQueue_{kPeakCapacity};
    std::unique_ptr<ScopeFrame> scopeStage_;
    std::unique_ptr<SpectrumFrame> spectrumStage_;
    PeakLevelPoint peakStage_;
    int scopeIndex_ = 0;
    int spectrumIndex_ = 0;
    int peakIndex_ = 0;
    int lastDecimation_ = 1;
    bool transportWasRunning_ = false;
    std::atomic<bool> resyncRequest_{false};
    PeakCollector collector_;
    PeakLevelFeed peak_;
    std::array<DelayRing, kRingCount> rings_;
};
