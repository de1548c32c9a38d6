// The slowest block while someone edits: one thread renders 128-frame blocks of stereo noise at 48 kHz, paced as a
// host's audio thread is and at real-time priority where the system allows (counter "rt"), while another drags a knob
// or loads each factory preset in turn. Each block's wall time is kept; the counters give the largest and the 99.9th
// percentile in microseconds, beside the limit of a quarter of a block (667 us), how many blocks took longer ("over"),
// and how many blocks slept inside
// the plug-in ("waits": a lock held by another thread), lost the core to another process ("preempted") or touched
// memory for the first time ("faulted": pages the system had to map, as a fresh allocation's are). The file
// sorts after the editor cases, so that their first editor still pays for decoding its bitmaps.
//
// Editor drags and preset loads go through the framework's VST3 wrapper around the plug-in as its bundle entry makes
// it, with the editor open off-screen: mouse events go into the editor as a window would deliver them, its timer runs
// on a run loop every 20 ms, and every value the editor hands the host returns in the next block, as hosts send them
// back. Host automation goes through the built bundle itself, a point in every block.
#include "art/PellanV2Resources.h"
#include "art/RambethV2Resources.h"
#include "framework/graphics/IGraphics.h"
#include "framework/vst3/PlugVst3.h"
#include "framework/vst3/Vst3View.h"
#include "host/PluginInstance.h"
#include "host/RunLoop.h"
#include "library/PresetLists.h"
#include "library/controls/IBPresetMenuKr.h"
#include "meter/MeterParams.h"
#include "meter/Ostrelnogpu.h"
#include "strip/core/PellanV2.h"
#include "strip/core/StripFactoryPresets.h"
#include "strip/core/StripParams.h"
#include "strip/editor/StripEditor.h"
#include "tilt/RambethV2.h"
#include "tilt/TiltEditor.h"
#include "tilt/TiltParameters.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <pthread.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr double kRate = 48000.0;
constexpr int kBlock = 128;
constexpr auto kBlockPeriod = std::chrono::nanoseconds(static_cast<long>(1e9 * kBlock / kRate));
// A quarter of a block's duration: what a block may take while the host still has room for the rest of a mix.
constexpr double kLimitUs = 1e6 * kBlock / kRate / 4.0;
// The audio thread's real-time priority, as hosts give theirs (taken when the system allows it).
constexpr int kAudioPriority = 70;
// Audio before an edit starts, so kernels, meters and fades have settled as on a playing track.
constexpr auto kSettle = std::chrono::milliseconds(500);
// A drag: a mouse step every 10 ms for three seconds, up and down a triangle of 100 pixels.
constexpr auto kDragStep = std::chrono::milliseconds(10);
constexpr int kDragSteps = 300;
constexpr int kDragHalfPeriod = 100;
constexpr float kPixelsPerStep = 1.0f;
// Host automation: one point a block, a triangle over this part of the normalised range, period two seconds.
constexpr double kAutomationLow = 0.2, kAutomationHigh = 0.8;
constexpr int kAutomationBlocks = static_cast<int>(3.0 * kRate / kBlock);
constexpr int kAutomationHalfPeriod = static_cast<int>(1.0 * kRate / kBlock);
// Time between two preset loads, as quick as someone clicking through a list.
constexpr auto kPresetGap = std::chrono::milliseconds(150);

using PlainValues = std::vector<std::pair<int, double>>;

// One plug-in in a realistic setting, and the knob that is dragged.
struct Product
{
    const char* name;
    const char* setting;
    std::function<std::unique_ptr<Plugin>()> make; // with its editor, as the bundle's entry makes it
    PlainValues values;
    int knob;
    bool presets; // whether loading the factory presets keeps to the changes this measurement admits
};

PlainValues StripPresetValues(const char* name)
{
    for (int i = 0; i < strip::kFactoryPresets; ++i)
        if (std::string(strip::kFactoryPresetNames[i]) == name)
        {
            PlainValues values;
            for (const NamedValue& v : strip::FactoryPresetValues(i)) values.emplace_back(v.paramIdx, v.value);
            return values;
        }
    return {};
}

std::unique_ptr<Plugin> MakeTilt()
{
    auto plugin = std::make_unique<RambethV2>(InstanceInfo{EAPI::kVST3});
    AttachTiltEditor(*plugin, RambethV2Resources());
    return plugin;
}

const std::vector<Product>& Products()
{
    // The tilt equaliser's editor offers no factory preset: its one preset is the default, read at creation.
    static const std::vector<Product> products{
        {"RambethV2", "LP Low, Slope 70", MakeTilt, {{tilt::kSlope, 70}}, tilt::kSlope, false},
        {"RambethV2", "LP Max, Slope 70", MakeTilt, {{tilt::kQuality, 4}, {tilt::kSlope, 70}}, tilt::kSlope, false},
        {"Ostrelnogpu",
         "VU",
         [] { return std::unique_ptr<Plugin>(std::make_unique<Ostrelnogpu>(InstanceInfo{EAPI::kVST3})); },
         {{meter::kMeterMode, 5}},
         meter::kPreGainLeft,
         true},
        // Every factory preset runs at 1x, as this setting does: none changes the oversampling.
        {"PellanV2", "Lead Vocal",
         []
         {
             std::unique_ptr<Plugin> plugin = MakePlug(InstanceInfo{EAPI::kVST3});
             AttachStripEditor(static_cast<PellanV2&>(*plugin), PellanV2Resources());
             return plugin;
         },
         StripPresetValues("Lead Vocal"), strip::EqParam(0, strip::kEqBandLayout[2].gain), true},
    };
    return products;
}

// The state a project holding the setting would restore.
std::vector<uint8_t> StateOf(const Product& product)
{
    std::unique_ptr<Plugin> source = product.make();
    for (const auto& [paramIdx, value] : product.values)
    {
        source->GetParam(paramIdx)->Set(value);
        source->OnParamChange(paramIdx, kUI, -1);
    }
    IByteChunk chunk;
    source->SerializeState(chunk);
    return {chunk.GetData(), chunk.GetData() + chunk.Size()};
}

// What the host does with the values an editor hands it: keeps them for the next block, in a single-producer queue
// from the UI thread to the audio thread. Owned by value, never deleted through the interface (whose destructor is
// not virtual).
class EchoingHandler final : public vst::IComponentHandler // NOLINT(cppcoreguidelines-virtual-class-destructor)
{
public:
    vst::tresult queryInterface(const vst::TUID interfaceId, void** obj) override
    {
        if (vst::FUnknown::iid == interfaceId || vst::IComponentHandler::iid == interfaceId)
        {
            *obj = this;
            return vst::kResultOk;
        }
        *obj = nullptr;
        return vst::kNoInterface;
    }
    PLUGHOST_OWNED_REFCOUNT
    vst::tresult beginEdit(vst::ParamID) override { return vst::kResultOk; }
    vst::tresult performEdit(vst::ParamID id, vst::ParamValue value) override
    {
        const std::size_t head = mHead.load(std::memory_order_relaxed);
        if (head - mTail.load(std::memory_order_acquire) == kCapacity) return vst::kResultFalse;
        mEdits[head % kCapacity] = {id, value};
        mHead.store(head + 1, std::memory_order_release);
        return vst::kResultOk;
    }
    vst::tresult endEdit(vst::ParamID) override { return vst::kResultOk; }
    vst::tresult restartComponent(vst::int32) override { return vst::kResultOk; }

    // How many values the editor has handed over so far.
    std::size_t Count() const { return mHead.load(std::memory_order_acquire); }

    // Audio thread: the edits since the last block, as points at its start.
    void TakeInto(ParameterChanges& changes)
    {
        const std::size_t head = mHead.load(std::memory_order_acquire);
        std::size_t tail = mTail.load(std::memory_order_relaxed);
        for (; tail != head; ++tail)
        {
            const auto& [id, value] = mEdits[tail % kCapacity];
            changes.Add(id, 0, value);
        }
        mTail.store(tail, std::memory_order_release);
    }

private:
    static constexpr std::size_t kCapacity = 4096; // more than every parameter of a preset load, twice
    std::array<std::pair<vst::ParamID, vst::ParamValue>, kCapacity> mEdits{};
    std::atomic<std::size_t> mHead{0}, mTail{0};
};

// Block wall times, and the counters made of them.
class BlockTimes
{
public:
    BlockTimes() { mMicroseconds.reserve(1 << 16); }
    // `waited`: the thread slept inside the block (a lock held elsewhere); `preempted`: the system took the core;
    // `faulted`: the block touched pages not mapped yet.
    void Add(Clock::duration d, bool waited, bool preempted, bool faulted)
    {
        mFaults += faulted;
        mMicroseconds.push_back(std::chrono::duration<double, std::micro>(d).count());
        mWaits += waited;
        mPreemptions += preempted;
    }
    void SetRealTime(bool realTime) { mRealTime = realTime; }
    void Report(benchmark::State& state)
    {
        if (mMicroseconds.empty()) return state.SkipWithError("no block was timed");
        std::sort(mMicroseconds.begin(), mMicroseconds.end());
        const auto n = mMicroseconds.size();
        const auto p999 = static_cast<std::size_t>(std::ceil(0.999 * static_cast<double>(n))) - 1;
        state.counters["max_us"] = mMicroseconds.back();
        state.counters["p99.9_us"] = mMicroseconds[std::min(p999, n - 1)];
        state.counters["limit_us"] = kLimitUs;
        state.counters["over"] = static_cast<double>(
            mMicroseconds.end() - std::upper_bound(mMicroseconds.begin(), mMicroseconds.end(), kLimitUs));
        state.counters["blocks"] = static_cast<double>(n);
        state.counters["waits"] = mWaits;
        state.counters["preempted"] = mPreemptions;
        state.counters["faulted"] = mFaults;
        state.counters["rt"] = mRealTime;
        state.SetLabel(mMicroseconds.back() <= kLimitUs ? "met" : "MISSED");
    }

private:
    std::vector<double> mMicroseconds;
    int mWaits = 0, mPreemptions = 0, mFaults = 0;
    bool mRealTime = false;
};

// What the system did to the thread so far.
struct ThreadEvents
{
    long waits = 0, preemptions = 0, faults = 0;
};

ThreadEvents Events()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {usage.ru_nvcsw, usage.ru_nivcsw, usage.ru_minflt + usage.ru_majflt};
}

// Stereo noise of +-0.25, a second of it, cycled.
struct NoiseBlocks
{
    static constexpr int kCount = 375;
    NoiseBlocks()
    {
        std::mt19937 random(1);
        std::uniform_real_distribution<float> uniform(-0.25f, 0.25f);
        for (float& v : samples) v = uniform(random);
    }
    // Copies block `n` into the two channels.
    void Fill(long n, std::vector<float>& left, std::vector<float>& right) const
    {
        const float* source = samples.data() + std::size_t{2} * kBlock * static_cast<std::size_t>(n % kCount);
        std::copy_n(source, kBlock, left.begin());
        std::copy_n(source + kBlock, kBlock, right.begin());
    }
    std::vector<float> samples = std::vector<float>(std::size_t{2} * kBlock * kCount);
};

// The audio thread: renders blocks at the pace of the sample clock until stopped, timing those made while recording.
// `points(changes)` adds the host's points for the next block, untimed; `process` is the timed block.
class AudioThread
{
public:
    using Process = std::function<void(float* const* io, ParameterChanges& changes)>;
    using Points = std::function<void(ParameterChanges& changes)>;

    AudioThread(Process process, Points points)
        : mProcess(std::move(process)), mPoints(std::move(points)), mThread([this] { Run(); })
    {
    }
    ~AudioThread() { Stop(); }
    void Record(bool on) { mRecording.store(on, std::memory_order_release); }
    void Stop()
    {
        mStop.store(true);
        if (mThread.joinable()) mThread.join();
    }
    BlockTimes& Times() { return mTimes; }

private:
    void Run()
    {
        const NoiseBlocks noise;
        std::vector<float> left(kBlock), right(kBlock);
        float* io[2] = {left.data(), right.data()};
        ParameterChanges changes;
        sched_param priority{};
        priority.sched_priority = kAudioPriority;
        mTimes.SetRealTime(pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority) == 0);
        auto due = Clock::now();
        for (long n = 0; !mStop.load(); ++n)
        {
            noise.Fill(n, left, right);
            changes.Clear();
            mPoints(changes);
            const ThreadEvents before = Events();
            const auto start = Clock::now();
            mProcess(io, changes); // in place, as hosts do
            const auto end = Clock::now();
            const ThreadEvents after = Events();
            if (mRecording.load(std::memory_order_acquire))
                mTimes.Add(end - start, after.waits != before.waits, after.preemptions != before.preemptions,
                           after.faults != before.faults);
            due += kBlockPeriod;
            if (due < end) due = end; // a late block is not caught up with a burst
            std::this_thread::sleep_until(due);
        }
    }

    Process mProcess;
    Points mPoints;
    BlockTimes mTimes;
    std::atomic<bool> mStop{false}, mRecording{false};
    std::thread mThread; // last: starts once the rest is made
};

// One plug-in inside the framework's VST3 wrapper, set up as a host does, with its editor open off-screen on a run
// loop that the calling thread (the UI thread) serves.
class WrappedInstance
{
public:
    explicit WrappedInstance(const Product& product) : mHostApp(&mRunLoop), mFrame(&mRunLoop)
    {
        mWrapper = new PlugVst3(product.make());
        // Component and controller are one object, initialised twice as hosts do.
        mWrapper->initialize(&mHostApp);
        mWrapper->initialize(&mHostApp);
        mWrapper->setComponentHandler(&mHandler);
        MemoryStream stream(StateOf(product));
        mWrapper->setState(&stream);
        vst::SpeakerArrangement in[2] = {vst::speaker::kStereo, vst::speaker::kEmpty}, out = vst::speaker::kStereo;
        mInputBuses = std::min(2, mWrapper->getBusCount(vst::kAudio, vst::kInput));
        mWrapper->setBusArrangements(in, mInputBuses, &out, 1);
        vst::ProcessSetup setup{vst::kRealtime, vst::kSample32, kBlock, kRate};
        mWrapper->setupProcessing(setup);
        mWrapper->setActive(true);
        mWrapper->setProcessing(true);
        mView = vst::Ref<vst::IPlugView>::Adopt(mWrapper->createView(vst::kEditorViewName));
        if (mView)
        {
            mView->setFrame(&mFrame);
            if (mView->attached(nullptr, vst::kPlatformTypeX11EmbedWindowID) != vst::kResultOk) mView.reset();
        }
    }
    ~WrappedInstance()
    {
        if (mView)
        {
            mView->removed();
            mView->setFrame(nullptr);
            mView.reset();
        }
        mWrapper->setProcessing(false);
        mWrapper->setActive(false);
        mWrapper->setComponentHandler(nullptr);
        mWrapper->terminate();
        mWrapper->terminate();
        mWrapper->release();
    }

    IGraphics* Editor() const { return mView ? static_cast<IGraphics*>(mWrapper->GetPlugin().GetUI()) : nullptr; }
    Plugin& GetPlugin() { return mWrapper->GetPlugin(); }

    std::size_t EditsSent() const { return mHandler.Count(); }
    // Audio thread: the values the editor sent since the last block, as its points.
    void TakeEdits(ParameterChanges& changes) { mHandler.TakeInto(changes); }
    // Audio thread: one block.
    void Process(float* const* io, ParameterChanges& changes)
    {
        vst::AudioBusBuffers inputs[2]{};
        inputs[0].numChannels = 2;
        inputs[0].channelBuffers32 = const_cast<float**>(io);
        inputs[1].numChannels = 1; // an inactive side chain is still passed, as some hosts do
        inputs[1].channelBuffers32 = const_cast<float**>(io);
        vst::AudioBusBuffers output{};
        output.numChannels = 2;
        output.channelBuffers32 = const_cast<float**>(io);
        vst::ProcessData data{};
        data.processMode = vst::kRealtime;
        data.symbolicSampleSize = vst::kSample32;
        data.numSamples = kBlock;
        data.numInputs = mInputBuses;
        data.inputs = inputs;
        data.numOutputs = 1;
        data.outputs = &output;
        data.inputParameterChanges = changes.Empty() ? nullptr : &changes;
        mWrapper->process(data);
    }

    // UI thread: serves the editor's timer until `until`.
    void ServeUntil(Clock::time_point until)
    {
        for (auto now = Clock::now(); now < until; now = Clock::now())
            mRunLoop.RunOnce(static_cast<int>(
                std::max<long>(1, std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count())));
    }

private:
    RunLoop mRunLoop;
    HostApplication mHostApp;
    HostFrame mFrame;
    EchoingHandler mHandler;
    PlugVst3* mWrapper = nullptr;
    vst::int32 mInputBuses = 1;
    vst::Ref<vst::IPlugView> mView;
};

const IControl* VisibleControlOf(const IGraphics& g, int paramIdx)
{
    for (int i = 0; i < g.NControls(); ++i)
        if (const IControl* c = g.GetControl(i); c->GetParamIdx() == paramIdx && !c->IsHidden()) return c;
    return nullptr;
}

// A drag of the product's knob in its editor: press, a move every 10 ms, release.
void EditorDrag(benchmark::State& state, const Product& product)
{
    for (auto _ : state)
    {
        WrappedInstance instance(product);
        IGraphics* g = instance.Editor();
        const IControl* knob = g ? VisibleControlOf(*g, product.knob) : nullptr;
        if (!knob) return state.SkipWithError("the knob is not in the editor");
        AudioThread running([&](float* const* io, ParameterChanges& changes) { instance.Process(io, changes); },
                            [&](ParameterChanges& changes) { instance.TakeEdits(changes); });
        instance.ServeUntil(Clock::now() + kSettle);
        const float x = knob->GetRECT().MW(), y = knob->GetRECT().MH();
        running.Record(true);
        g->OnMouseDown(x, y, IMouseMod(true));
        auto due = Clock::now();
        for (int step = 0; step < kDragSteps; ++step)
        {
            // Up half a period first, then down and up over the whole triangle.
            const int phase = (step + kDragHalfPeriod / 2) % (2 * kDragHalfPeriod);
            const float dY = phase < kDragHalfPeriod ? -kPixelsPerStep : kPixelsPerStep;
            g->OnMouseDrag(x, y, 0.f, dY, IMouseMod(true));
            due += kDragStep;
            instance.ServeUntil(due);
        }
        g->OnMouseUp(x, y, IMouseMod(true));
        instance.ServeUntil(Clock::now() + kSettle);
        running.Record(false);
        running.Stop();
        // A drag that reached no parameter would measure nothing.
        state.counters["edits"] = static_cast<double>(instance.EditsSent());
        if (instance.EditsSent() == 0) return state.SkipWithError("the drag sent no value");
        running.Times().Report(state);
    }
}

// Each factory preset in turn, chosen from the preset bar's menu with the mouse.
void PresetLoads(benchmark::State& state, const Product& product)
{
    for (auto _ : state)
    {
        WrappedInstance instance(product);
        IGraphics* g = instance.Editor();
        IBPresetMenuKr* bar = nullptr;
        for (int i = 0; g && i < g->NControls() && !bar; ++i)
            if (auto* c = dynamic_cast<IBPresetMenuKr*>(g->GetControl(i)); c && !c->IsHidden()) bar = c;
        if (!bar) return state.SkipWithError("no preset bar in the editor");
        AudioThread running([&](float* const* io, ParameterChanges& changes) { instance.Process(io, changes); },
                            [&](ParameterChanges& changes) { instance.TakeEdits(changes); });
        instance.ServeUntil(Clock::now() + kSettle);
        running.Record(true);
        int loaded = 0;
        for (int preset = 0;; ++preset)
        {
            bar->BuildPresetMenu(); // what a click on the bar's menu area does
            IPopupMenu& menu = bar->GetMenu();
            int factoryItem = -1;
            for (int i = 0; i < menu.NItems(); ++i)
                if (std::string(menu.GetItem(i)->GetText()) == "Factory") factoryItem = i;
            IPopupMenu* factory = factoryItem >= 0 ? menu.GetItem(factoryItem)->GetSubmenu() : nullptr;
            IRECT item;
            if (!factory || preset >= factory->NItems() || !g->GetMenuItemRect(0, factoryItem, item)) break;
            g->OnMouseMove(item.MW(), item.MH(), IMouseMod());
            if (!g->GetMenuItemRect(1, preset, item)) break;
            g->OnMouseMove(item.MW(), item.MH(), IMouseMod());
            g->OnMouseDown(item.MW(), item.MH(), IMouseMod(true));
            g->OnMouseUp(item.MW(), item.MH(), IMouseMod(true));
            ++loaded;
            instance.ServeUntil(Clock::now() + kPresetGap);
        }
        instance.ServeUntil(Clock::now() + kSettle);
        running.Record(false);
        running.Stop();
        state.counters["presets"] = loaded;
        if (loaded == 0) return state.SkipWithError("no factory preset could be chosen");
        running.Times().Report(state);
    }
}

// The knob moved by host automation on the audio thread, through the built bundle; without `moving`, the same blocks
// with nothing edited, the reference for what an edit adds.
void HostAutomation(benchmark::State& state, const Product& product, bool moving)
{
    for (auto _ : state)
    {
        std::string error;
        auto bundle = Bundle::Open(std::string(PLUGINS_DIR) + "/" + product.name + ".vst3", error);
        auto instance = bundle ? PluginInstance::Create(*bundle, error) : nullptr;
        PluginInstance::Setup setup;
        setup.sampleRate = kRate;
        setup.maxBlock = kBlock;
        if (!instance || !instance->Start(setup))
            return state.SkipWithError(error.empty() ? "no instance" : error.c_str());
        instance->LoadState(StateOf(product));
        std::atomic<bool> automate{false};
        long automated = 0; // audio thread only
        const auto knob = static_cast<vst::ParamID>(product.knob);
        AudioThread running(
            [&](float* const* io, ParameterChanges& changes)
            { instance->Process<float>(io, 2, nullptr, 0, io, 2, kBlock, changes.Empty() ? nullptr : &changes); },
            [&](ParameterChanges& changes)
            {
                if (!automate.load(std::memory_order_acquire) || automated >= kAutomationBlocks) return;
                const long t = automated++ % (2 * kAutomationHalfPeriod);
                const double up = static_cast<double>(t < kAutomationHalfPeriod ? t : 2 * kAutomationHalfPeriod - t) /
                                  kAutomationHalfPeriod;
                changes.Add(knob, 0, kAutomationLow + (kAutomationHigh - kAutomationLow) * up);
            });
        std::this_thread::sleep_for(kSettle);
        running.Record(true);
        automate.store(moving, std::memory_order_release);
        std::this_thread::sleep_for(kAutomationBlocks * kBlockPeriod + kSettle);
        running.Record(false);
        running.Stop();
        running.Times().Report(state);
    }
}

[[maybe_unused]] const bool kRegistered = []
{
    for (const Product& product : Products())
    {
        const std::string name = std::string("EditBlocks/") + product.name + "/" + product.setting + "/";
        benchmark::RegisterBenchmark((name + "editor drag").c_str(), EditorDrag, product)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "no edit").c_str(), HostAutomation, product, false)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "host automation").c_str(), HostAutomation, product, true)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        if (product.presets)
            benchmark::RegisterBenchmark((name + "factory presets").c_str(), PresetLoads, product)
                ->Iterations(1)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
    }
    return true;
}();
} // namespace
