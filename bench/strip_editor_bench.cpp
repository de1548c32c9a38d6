// Cost of the channel strip's editor at scale 1 while audio runs: per 20 ms tick, the plug-in's idle work (meters,
// displays' records) and the painting of what moved, with each of the four displays shown, and the share of one core
// that makes. The 20 ms of audio between ticks is not counted.
#include "art/PellanV2Resources.h"
#include "framework/graphics/IGraphics.h"
#include "strip/core/PellanV2.h"
#include "strip/core/StripParams.h"
#include "strip/editor/StripEditor.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kTickSeconds = Plugin::kIdleIntervalMs / 1000.0;
constexpr const char* kDisplays[] = {"vu", "oscilloscope", "spectrum", "peak"};

void EditorTick(benchmark::State& state)
{
    const int display = static_cast<int>(state.range(0));
    const std::string folder = "/tmp/strip_editor_bench";
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    PellanV2 plugin{InstanceInfo{}};
    plugin.SetSampleRate(kRate);
    plugin.SetBlockSize(kBlock);
    plugin.OnParamReset(kReset);
    plugin.OnReset();
    AttachStripEditor(plugin, PellanV2Resources());
    auto* g = static_cast<IGraphics*>(plugin.OpenWindow(nullptr));
    const auto set = [&](int index, double value)
    {
        plugin.SendParameterValueFromUI(index, plugin.GetParam(index)->ToNormalized(value));
        plugin.OnIdle();
    };
    set(strip::kDisplayConfiguration, display);
    // Every trace of the display shown, and the spectrum's equaliser curve drawn.
    for (int p : {strip::kScopeShowIn, strip::kScopeShowSc, strip::kScopeShowOut, strip::kSpectrumShowIn,
                  strip::kSpectrumShowSc, strip::kSpectrumShowOut, strip::kSpectrumShowEq, strip::kPeakShowIn,
                  strip::kPeakShowOut})
        set(p, 1);
    g->OnTimer();

    const int blocks = static_cast<int>(std::lround(kTickSeconds * kRate / kBlock));
    std::vector<double> l(kBlock), r(kBlock), sc(kBlock, 0.0), ol(kBlock), orr(kBlock);
    long phase = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < kBlock; ++i)
                l[static_cast<size_t>(i)] = r[static_cast<size_t>(i)] =
                    0.5 * std::sin(2.0 * M_PI * 997.0 * static_cast<double>(phase + i) / kRate) *
                    (0.6 + 0.4 * std::sin(static_cast<double>(phase) * 1e-4));
            phase += kBlock;
            sample* in[3] = {l.data(), r.data(), sc.data()};
            sample* out[2] = {ol.data(), orr.data()};
            plugin.ProcessBlock(in, out, kBlock);
        }
        state.ResumeTiming();
        plugin.OnIdle();
        g->OnTimer();
    }
    state.SetLabel(kDisplays[display]);
    state.counters["core_percent"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTickSeconds / 100.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    plugin.CloseWindow();
}
} // namespace

BENCHMARK(EditorTick)->Name("BM_StripEditorTick")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
