// The channel strip's signal processing: thirteen routable modules between an input and an output stage, with
// bypass, smart silence, oversampling, meters, gain-reduction followers and the display feeds.
#pragma once

#include "meter/engine/MeterChannel.h"
#include "meter/engine/PeakHoldFollower.h"
#include "strip/dsp/Clipper.h"
#include "strip/dsp/Compressor.h"
#include "strip/dsp/DeEsser.h"
#include "strip/dsp/DelayRing.h"
#include "strip/dsp/DisplayFeeds.h"
#include "strip/dsp/EqualiserDsp.h"
#include "strip/dsp/Gate.h"
#include "strip/dsp/LevelMatch.h"
#include "strip/dsp/Limiter.h"
#include "strip/dsp/ModuleBlock.h"
#include "strip/dsp/ModuleFader.h"
#include "strip/dsp/Oversampler.h"
#include "strip/dsp/RoutingTable.h"
#include "strip/dsp/Saturation.h"
#include "strip/dsp/SmartSilence.h"
#include "strip/dsp/StripSettings.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <vector>

// Threads: ProcessBlock runs on the audio thread. Every set-up (ResetDsp, Update..., Set..., Reset...) must be kept
// apart from a running block by the owner (it holds the plug-in lock around both); none of them allocates except
// ResetDsp and SelectOversampling. The published readings, the display queues and EqResponseDb may be read from
// the editor thread at any time. The object is large (about a megabyte): owners hold it by std::unique_ptr.
class StripProcessor
{
public:
    // Index of a module's block, of its fader and of its settings.
    enum Block
    {
        kBlockEq1 = 0,
        kBlockEq2 = 1,
        kBlockComp0 = 2,
        kBlockComp1 = 3,
        kBlockGate0 = 4,
        kBlockGate1 = 5,
        kBlockDees0 = 6,
        kBlockDees1 = 7,
        kBlockLimit0 = 8,
        kBlockLimit1 = 9,
        kBlockSat = 10,
        kBlockNoise = 11,
        kBlockCount = 13,
    };
    // The gain-reduction followers.
    enum Follower
    {
        kTotalLeft = 0,
        kTotalRight = 1,
        kTotalLeftHold = 2,
        kTotalRightHold = 3,
        kClipper = 4,
        kCompFollower = 5,   // 5, 6
        kGateFollower = 7,   // 7, 8
        kDeesFollower = 9,   // 9, 10
        kLimitFollower = 11, // 11, 12
        kFollowerCount = 13,
    };
    static constexpr int kMeterCount = 4; // input left, input right, output left, output right
    static constexpr int kLargestFactor = 4;
    static constexpr int kInputChannels = 4; // two main, two side chain
    static constexpr int kOutputChannels = 2;

    StripProcessor();

    // Set-up thread. Sets everything up for the host rate, block size and "OS Off/2x/4x" and returns the latency in
    // host samples.
    int ResetDsp(const StripSettings& s, double hostRate, int blockSize);
    // An "OS Off/2x/4x" change: the new factor, then the DSP reset. Returns the latency.
    int SelectOversampling(const StripSettings& s);
    // Latency in host samples for the settings: the resamplers' and each switched-on limiter's. Changes nothing.
    int ComputeLatency(const StripSettings& s) const;
    // After every parameter change: the latency again, and the dry and display delays that follow it. Returns it.
    int UpdateLatency(const StripSettings& s);

    // Module set-ups from the settings, at the processing rate of the last reset.
    void UpdateFilterHp(int eq, const StripSettings& s);
    void UpdateFilterLp(int eq, const StripSettings& s);
    // band: EqSettings::Band; changed: EqualiserDsp::Changed, the value the tolerance mode redraws.
    void UpdateFilterBand(int eq, int band, const StripSettings& s, int changed);
    void UpdateAllFilters(int eq, const StripSettings& s);

    // Equaliser set-ups worked out away from the owner's lock (see EqualiserDsp::Plan). Under the lock,
    // BeginEqPlan and the Plan... calls note what each set-up starts from, in the order the Update... calls would
    // run; PrepareEqPlan designs them in that order on any thread; ApplyEqPlan, under the lock again, stores them.
    // A plan is large: owners keep one for each thread that may commit.
    struct EqPlan
    {
        struct Step
        {
            int eq;
            int section;
            int changed;
        };
        // Every section of both equalisers, twice: all of them, then the edited ones.
        static constexpr int kMaxSteps = 2 * 2 * EqualiserDsp::kSectionCount;
        std::array<EqualiserDsp::Plan, 2> eq;
        std::array<Step, kMaxSteps> steps{};
        int stepCount = 0;
        bool Empty() const { return stepCount == 0; }
    };
    void BeginEqPlan(EqPlan& plan, const StripSettings& s) const;
    void PlanFilterHp(EqPlan& plan, int eq) const { PlanStep(plan, eq, EqualiserDsp::kSectionHp, -1); }
    void PlanFilterLp(EqPlan& plan, int eq) const { PlanStep(plan, eq, EqualiserDsp::kSectionLp, -1); }
    void PlanFilterBand(EqPlan& plan, int eq, int band, int changed) const
    {
        PlanStep(plan, eq, EqualiserDsp::kSectionBand + band, changed);
    }
    void PlanAllFilters(EqPlan& plan, int eq) const;
    static void PrepareEqPlan(EqPlan& plan);
    // Returns the equalisers that took a design: bit 0 EQ1, bit 1 EQ2.
    int ApplyEqPlan(const EqPlan& plan);
    void UpdateComp(int i, const StripSettings& s);
    void UpdateGate(int i, const StripSettings& s);
    void UpdateDees(int i, const StripSettings& s);
    void UpdateLimit(int i, const StripSettings& s);
    void UpdateSat(const StripSettings& s);
    void UpdateSideChain(int block, const StripSettings& s);
    void SetNoiseLevelMode(const StripSettings& s);
    void SetClipCeiling(const StripSettings& s);
    void SetLevelMatchMode(const StripSettings& s);
    void SetLevelMatchFrozenGain(const StripSettings& s) { levelMatch_.SetFrozenDb(s.qvrnLiteGain); }
    void SetMeterMode(const StripSettings& s);
    void SetPeakDisplaySpeed(const StripSettings& s) { feeds_.SetPeakSpeed(hostRate_, s.peakDisplaySpeed); }
    // The meter-reset action: the four meters, their holds and the total gain-reduction followers.
    void ResetMeters();
    // The routing parameters after an edit; returns the slots to write back to them (always a permutation).
    const RoutingTable::Slots& SetRouting(const RoutingTable::Slots& wanted) { return routing_.Apply(wanted); }
    const RoutingTable& Routing() const { return routing_; }
    // After an equaliser edit while no audio runs, so that the response curve shows it at once.
    void PublishEqResponse(const StripSettings& s);
    void PublishEqResponse(int eq, const StripSettings& s)
    {
        eq_[static_cast<unsigned>(eq)].PublishResponse(s.filter[static_cast<unsigned>(eq)]);
    }

    // Audio thread: one host block. inputs: nInputs main channels; sideChain: nSideChain channels (may be 0);
    // outputs: nOutputs channels. Any frame count; blocks longer than the reset's block size run in parts.
    void ProcessBlock(const StripSettings& s, const double* const* inputs, int nInputs, const double* const* sideChain,
                      int nSideChain, double* const* outputs, int nOutputs, int frames, const TransportInfo& transport);

    // Editor thread: the response of equaliser eq in dB at frequency (Hz) for the filters' rate; a negative frequency
    // starts a curve on the newest designs.
    double EqResponseDb(int eq, double frequency, double sampleRate, bool firstChannel)
    {
        return eq_[static_cast<unsigned>(eq)].ResponseDb(frequency, sampleRate, firstChannel);
    }
    // Editor thread: the spectrum display's point; rate is the host rate, mode its channel mode 0..4. The placements
    // are read from the settings the equalisers published last.
    double EqResponseCallback(double frequency, double hostRate, int mode, int eq1Placement, int eq2Placement,
                              int factor);

    // Published readings, any thread.
    double MeterValueDb(int meter) const { return published_.meterDb[static_cast<unsigned>(meter)].load(kRelaxed); }
    // A meter's level and its largest level since its reset, linear, calibration offset included.
    double MeterLevel(int meter) const { return published_.meterLevel[static_cast<unsigned>(meter)].load(kRelaxed); }
    double MeterMaximumLevel(int meter) const
    {
        return published_.meterMaximum[static_cast<unsigned>(meter)].load(kRelaxed);
    }
    double FollowerOutput(int f) const { return published_.follower[static_cast<unsigned>(f)].load(kRelaxed); }
    double FollowerMaximum(int f) const { return published_.followerMax[static_cast<unsigned>(f)].load(kRelaxed); }
    bool Silent() const { return published_.silent.load(kRelaxed); }
    double InputLevelDb() const { return published_.inputLevelDb.load(kRelaxed); }
    int Latency() const { return published_.latency.load(kRelaxed); }
    // Editor thread: true once per 20 ms of processed audio.
    bool TakeUiRefresh() { return uiRefreshFlag_.exchange(false, std::memory_order_relaxed); }
    DisplayFeeds& Feeds() { return feeds_; }
    LevelMatch& GetLevelMatch() { return levelMatch_; }

    // Set-up thread: every part runs frame by frame, module after module within each frame, as while the bypass
    // fades. The block path computes the same bits; tests compare the two.
    void RunFrameByFrame(bool on) { frameByFrame_ = on; }

    // Audio-thread state for tests and the owner's own use under its lock.
    const MeterChannel& Meter(int i) const { return meters_[static_cast<unsigned>(i)]; }
    const PeakHoldFollower& GrFollower(int i) const { return followers_[static_cast<unsigned>(i)]; }
    int Factor() const { return factor_; }
    const Limiter& GetLimiter(int i) const { return limit_[static_cast<unsigned>(i)]; }
    const DelayRing& DryRing(int channel) const { return dry_[static_cast<unsigned>(channel)]; }
    const EqualiserDsp& Equaliser(int eq) const { return eq_[static_cast<unsigned>(eq)]; }

private:
    static constexpr std::memory_order kRelaxed = std::memory_order_relaxed;

    // What a block cannot change, worked out once per block.
    struct BlockContext
    {
        double inGainL, inGainR, outGainL, outGainR;
        bool stereo;
        bool anySolo;
        bool bypassed;
        std::array<bool, kBlockCount> active;
        // By routing id: the module is off, settled and silent, so its slot is skipped for the whole block.
        std::array<bool, kModuleCount> idle;
        // The slots' ids that run, in slot order.
        int runCount;
        std::array<int, kModuleCount> run;
        // No module feeds the total gain reduction and its followers rest.
        bool totalsIdle;
        // In the frozen mode the loudness match is a constant gain.
        bool matchConstant;
        double matchGain;
        // The compressors, limiters and de-essers that count towards the total gain reduction.
        int totalCount;
        std::array<int, 6> totalBlocks;
        std::array<int, 6> totalPlacements;
    };

    void ProcessPart(const StripSettings& s, const double* const* in, int nInConnected, double* const* out, int nOut,
                     int n, const TransportInfo& transport, bool sideChainUsed, int nIn);
    void RunPath(const StripSettings& s, const double* const* in, double* const* out, int n, int nIn, int nOut,
                 bool sideChainUsed, bool hostBypass);
    void ProcessSmartSilence(const StripSettings& s, const double* const* in, double* const* out, int n, int nIn,
                             int nOut, bool sideChainUsed, bool hostBypass, bool& zeroedInput);
    void ProcessSamples(const StripSettings& s, const double* const* in, double* const* out, int n, int nIn, int nOut,
                        bool sideChainUsed, bool hostBypass);
    // Inlined into the frame loop: a call a frame, with L and R through memory, costs as much as the default chain.
    [[gnu::always_inline]] inline void ProcessChain(const StripSettings& s, const BlockContext& c, double& L, double& R,
                                                    double scL, double scR);
    [[gnu::always_inline]] inline void ProcessDynamics(const StripSettings& s, const BlockContext& c, int id, double& L,
                                                       double& R, double scL, double scR, bool& monitored, double& monL,
                                                       double& monR);
    [[gnu::always_inline]] inline void ProcessLimit(const StripSettings& s, const BlockContext& c, int i, double& a,
                                                    double& b, bool both);
    void ProcessSaturation(const StripSettings& s, double& a, double& b, bool both);
    void ProcessNoise(const StripSettings& s, double& L, double& R);
    void PlanStep(EqPlan& plan, int eq, int section, int changed) const;
    void FeedFollower(int f, double x)
    {
        PeakHoldFollower& follower = followers_[static_cast<unsigned>(f)];
        // A follower at rest fed nothing stays at rest.
        if (follower.Value() == 0.0 && (follower.Inverted() ? std::fabs(x) >= 1.0 : x == 0.0)) return;
        follower.Process(x);
    }
    // n frames of FeedFollower in the follower's own block loop. A follower at rest fed what rests it only counts its
    // hold, which its next input above rest starts again, so feeding such frames leaves its readings as they are; a
    // block of only those is skipped.
    void FeedFollowerBlock(int f, const double* x, int n)
    {
        if (!FollowerRests(f, x, n)) followers_[static_cast<unsigned>(f)].ProcessBlock(x, n);
    }
    // The follower is at rest and every one of its n inputs rests it; counted without an early way out, so that the
    // test runs in vectors.
    bool FollowerRests(int f, const double* x, int n) const
    {
        const PeakHoldFollower& follower = followers_[static_cast<unsigned>(f)];
        if (follower.Value() != 0.0) return false;
        double moving = 0.0;
        if (follower.Inverted())
            for (int i = 0; i < n; ++i) moving += std::fabs(x[i]) >= 1.0 ? 0.0 : 1.0;
        else
            for (int i = 0; i < n; ++i) moving += x[i] == 0.0 ? 0.0 : 1.0;
        return moving == 0.0;
    }
    // FeedFollowerBlock for a module of the module-major chain, whose follower may wait for FeedDeferred to step it
    // beside the totals: the recursions of one follower each would otherwise run one after the other.
    void DeferFollowerBlock(int f, const double* x, int n);
    bool DynamicsIdle(const ModuleHeader& h, int block, int follower) const;
    // The chain of one frame in three steps: what comes before the modules (solo delays, input gains, phase, the
    // loudness match's reference), one module, and the output stage with the totals.
    [[gnu::always_inline]] inline void ChainHead(const StripSettings& s, const BlockContext& c, double& L, double& R,
                                                 double& scL, double& scR, double& refL, double& refR);
    [[gnu::always_inline]] inline void RunModule(const StripSettings& s, const BlockContext& c, int id, double& L,
                                                 double& R, double scL, double scR, bool& monitored, double& monL,
                                                 double& monR);
    [[gnu::always_inline]] inline void ChainTail(const StripSettings& s, const BlockContext& c, double& L, double& R,
                                                 double refL, double refR, bool monitored, double monL, double monR);
    // The module-major tail's follower inputs (clipper ratios, or null for all 1; total reductions left and right),
    // fed after the frames in the followers' own loops.
    void FeedDeferred(const BlockContext& c, const double* clip, const double* totalL, const double* totalR, int n);
    // ChainTail over the module-major part, a step at a time.
    void BlockTail(const StripSettings& s, const BlockContext& c, bool monitored, double* outL, double* outR, int n,
                   int nOut);
    // The chain module by module over a part: the same results as frame by frame while the bypass rests (with both
    // random modules in the chain, once PredrawRandoms has drawn for them).
    void ProcessModuleMajor(const StripSettings& s, const BlockContext& c, const double* inL, const double* inR,
                            const double* scL, const double* scR, double* outL, double* outR, int n, int nOut);
    // True when at most one module draws from the random source, so module by module draws in frame order anyway.
    static bool ModuleMajorSafe(const BlockContext& c);
    // Before a module-major part with both random modules: draws from the random source what the frames of the part
    // would draw, in their order, into a buffer for each record that draws, and hands the buffers to the records.
    void PredrawRandoms(const StripSettings& s, const BlockContext& c, int n);
    void ReleaseRandoms();
    // A module of the module-major chain that runs its own block loop over the part's buffers; false for the others,
    // which run frame by frame.
    // recorded: the totals slots this module fills, recordCount of them.
    [[gnu::noinline]] bool RunModuleBlock(const StripSettings& s, const BlockContext& c, int id, int n,
                                          const std::array<int, 6>& recorded, int recordCount, bool& monitored);
    [[gnu::noinline]] bool RunDynamicsBlock(const StripSettings& s, const BlockContext& c, int id, int n,
                                            const std::array<int, 6>& recorded, int recordCount, bool& monitored);
    [[gnu::noinline]] bool RunLimitBlock(const StripSettings& s, const BlockContext& c, int j, int n,
                                         const std::array<int, 6>& recorded, int recordCount);
    // The routing id of a module that counts towards the total gain reduction, and its gain now.
    static int TotalsModule(int block);
    double TotalGainOf(int block) const;
    // A frame at a meter point (0 the input meters, 2 the output meters): kept for MeasureMeters.
    void FeedMeters(int first, double L, double R)
    {
        const auto k = static_cast<std::size_t>(meterFeedCount_[static_cast<unsigned>(first / 2)]++);
        meterFeed_[static_cast<unsigned>(first)][k] = L;
        meterFeed_[static_cast<unsigned>(first + 1)][k] = R;
    }
    // After the frames of a part: the meters measure what their points were fed, in order.
    void MeasureMeters(const StripSettings& s, bool stereo);
    void AdvanceUiRefresh(int n);
    void Publish();
    int LimiterDelaySum(const StripSettings& s) const;

    double hostRate_ = 44100.0;
    int blockSize_ = 0;
    int factor_ = 1;
    int latency_ = 0;

    Oversampler oversampler_;
    RoutingTable routing_;
    std::array<ModuleBlock, kBlockCount> blocks_;
    std::array<ModuleFader, kBlockCount> faders_;
    std::array<EqualiserDsp, 2> eq_;
    std::array<Compressor, 2> comp_;
    std::array<Gate, 2> gate_;
    std::array<DeEsser, 2> dees_;
    std::array<Limiter, 2> limit_;
    std::array<std::array<DelayRing, 4>, 2> soloRings_; // main left, right, side chain left, right
    std::array<DelayRing, 2> placementRings_;           // the untouched channel of a one-channel limiter
    std::array<Saturation, 2> sat_;
    std::array<AnalogNoise, 2> noise_;
    OutputClipper clipper_;
    LevelMatch levelMatch_;
    std::array<MeterChannel, kMeterCount> meters_;
    std::array<PeakHoldFollower, kFollowerCount> followers_;
    // A part's frames between the steps of the module-major chain, at the processing rate.
    static constexpr std::size_t kTotalSlots = 6;
    struct ChainBuffers
    {
        std::vector<double> L, R, scL, scR, refL, refR, monL, monR;
        std::vector<double> totals;              // kTotalSlots a frame
        std::array<std::vector<double>, 6> work; // a module's own block loop
        std::vector<double> deferred;            // three a frame: see BlockTail
        // Followers that DeferFollowerBlock left for FeedDeferred, with their inputs.
        static constexpr int kDeferredFollowers = 2;
        std::array<std::vector<double>, kDeferredFollowers> followerInputs;
        std::array<int, kDeferredFollowers> deferredFollowers{};
        int deferredCount = 0;
        void Size(std::size_t frames)
        {
            for (auto* v : {&L, &R, &scL, &scR, &refL, &refR, &monL, &monR}) v->assign(frames, 0.0);
            for (auto& v : work) v.assign(frames, 0.0);
            deferred.assign(3 * frames, 0.0);
            for (auto& v : followerInputs) v.assign(frames, 0.0);
            deferredCount = 0;
            totals.assign(frames * kTotalSlots, 1.0);
        }
    } chainBuffers_;
    // The random draws of a part, per record: noise left and right, saturation left and right; sized at reset for
    // the most a part can take (two a frame).
    std::array<std::vector<double>, 4> draws_;
    // Left and right at the input and at the output meter point, a part's worth at the processing rate.
    std::array<std::vector<double>, kMeterCount> meterFeed_;
    std::array<int, 2> meterFeedCount_{};
    std::array<DelayRing, 2> dry_;
    double lastRight_ = 0.0;

    bool frameByFrame_ = false;
    double bypassPosition_ = 0.0;
    double bypassCoefficient_ = 0.0;
    int uiRefreshPeriod_ = 1;
    int uiRefreshCounter_ = 0;
    std::atomic<bool> uiRefreshFlag_{false};

    SmartSilence silence_;
    std::vector<double> zeros_;
    DisplayFeeds feeds_;

    struct Published
    {
        std::array<std::atomic<double>, kMeterCount> meterDb{};
        std::array<std::atomic<double>, kMeterCount> meterLevel{};
        std::array<std::atomic<double>, kMeterCount> meterMaximum{};
        std::array<std::atomic<double>, kFollowerCount> follower{};
        std::array<std::atomic<double>, kFollowerCount> followerMax{};
        std::atomic<bool> silent{false};
        std::atomic<double> inputLevelDb{-180.0};
        std::atomic<int> latency{0};
    } published_;
};
