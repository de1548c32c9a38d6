// The three editors at scale 1, off-screen: time to open (layout and the first paint), memory the first one adds,
// and the cost of a 20 ms tick while audio moves the meters (as a share of one core: milliseconds per 20 ms tick / 20).
#include "art/PellanV2Resources.h"
#include "art/RambethV2Resources.h"
#include "meter/Ostrelnogpu.h"
#include "strip/core/PellanV2.h"
#include "strip/editor/StripEditor.h"
#include "tilt/RambethV2.h"
#include "tilt/TiltEditor.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <unistd.h>
#include <vector>

namespace
{
using Maker = std::function<std::unique_ptr<Plugin>()>;

// The benchmarks' argument is an index into this table, so a product added here also needs the
// DenseRange calls at the end widened. Each maker returns a new plug-in with its editor ready to
// open.
const std::vector<std::pair<const char*, Maker>>& Products()
{
    static const std::vector<std::pair<const char*, Maker>> products{
        {"RambethV2",
         []
         {
             auto plugin = std::make_unique<RambethV2>(InstanceInfo{EAPI::kVST3});
             AttachTiltEditor(*plugin, RambethV2Resources());
             return std::unique_ptr<Plugin>(std::move(plugin));
         }},
        {"Ostrelnogpu",
         [] { return std::unique_ptr<Plugin>(std::make_unique<Ostrelnogpu>(InstanceInfo{EAPI::kVST3})); }},
        {"PellanV2",
         []
         {
             std::unique_ptr<Plugin> plugin = MakePlug(InstanceInfo{EAPI::kVST3});
             // MakePlug returns the base type, and the cast down is unchecked: it holds only while
             // the MakePlug linked in here makes a PellanV2.
             AttachStripEditor(static_cast<PellanV2&>(*plugin), PellanV2Resources());
             return plugin;
         }},
    };
    return products;
}

// The first two fields of statm are total and resident size in pages; with 4096-byte pages, 1000
// resident pages give 4000 kB. If the file can't be read, the result is 0.
long ResidentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::unique_ptr<Plugin> Prepared(int product)
{
    std::unique_ptr<Plugin> plugin = Products()[static_cast<size_t>(product)].second();
    // Rate and block size come before OnReset, so that the reset finds them already set.
    plugin->SetSampleRate(48000.0);
    plugin->SetBlockSize(512);
    plugin->OnReset();
    plugin->OnParamReset(kReset);
    return plugin;
}

void BM_ProductEditorOpen_ms(benchmark::State& state)
{
    const int product = static_cast<int>(state.range(0));
    state.SetLabel(Products()[static_cast<size_t>(product)].first);
    auto plugin = Prepared(product);
    // Taken once the plug-in exists, so that added_MB leaves out the plug-in itself and holds what
    // opening adds.
    const long before = ResidentKilobytes();
    bool first = true;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        IEditorView* view = plugin->OpenWindow(nullptr);
        view->OnTimer(); // the first paint
        const auto end = std::chrono::steady_clock::now();
        // With UseManualTime only this interval counts; closing the window and reading the memory
        // stay outside it.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Read on the first opening only, with the window still open: later ones can reuse memory
        // that the process already holds.
        if (first)
        {
            state.counters["added_MB"] = (ResidentKilobytes() - before) / 1024.0;
            first = false;
        }
        plugin->CloseWindow();
    }
}

// The window stays open throughout, so opening it is not in the figure. A result of 0.2 ms per
// tick is 0.2 / 20, or 1% of a core.
void BM_ProductEditorTick_ms(benchmark::State& state)
{
    const int product = static_cast<int>(state.range(0));
    state.SetLabel(Products()[static_cast<size_t>(product)].first);
    auto plugin = Prepared(product);
    IEditorView* view = plugin->OpenWindow(nullptr);
    constexpr int kFrames = 960; // 20 ms at 48 kHz
    std::vector<std::vector<sample>> in(4, std::vector<sample>(kFrames)), out(2, std::vector<sample>(kFrames));
    std::mt19937 random(1);
    std::uniform_real_distribution<double> noise(-0.25, 0.25);
    sample* inputs[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
    sample* outputs[2] = {out[0].data(), out[1].data()};
    // Drives the level below: 0.10, 0.19 and so on up to 0.91 over ten ticks, then back to 0.10.
    int tick = 0;
    for (auto _ : state)
    {
        // Making the noise and processing it are kept off the clock, which leaves the two OnTimer
        // calls.
        state.PauseTiming();
        // A level that swings each tick, so meters and needles move.
        const double level = 0.1 + 0.9 * ((tick++ % 10) / 10.0);
        for (auto& channel : in)
            for (auto& x : channel) x = level * noise(random);
        // Calls of 480 stay within the block size of 512 set in Prepared; 960 frames in one call
        // would not.
        for (int i = 0; i < kFrames; i += 480) plugin->ProcessBlock(inputs, outputs, 480);
        state.ResumeTiming();
        plugin->OnTimer();
        view->OnTimer();
    }
    plugin->CloseWindow();
}
} // namespace

BENCHMARK(BM_ProductEditorOpen_ms)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProductEditorTick_ms)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
