// What an equaliser edit of the channel strip costs, and how much of it must hold the plug-in lock: the band set-up
// made in place (with and without the curve's copy of both equalisers), against a design worked out on a plan and
// then stored. A bell of EQ1 at 48 kHz, its gain moved on every edit, the bands having heard audio (they glide).
#include "strip/dsp/StripProcessor.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

struct EqRig
{
    std::unique_ptr<StripProcessor> processor = std::make_unique<StripProcessor>();
    std::unique_ptr<StripProcessor::EqPlan> plan = std::make_unique<StripProcessor::EqPlan>();
    StripSettings settings;
    int edits = 0;

    EqRig()
    {
        EqSettings& eq = settings.filter[0];
        eq.header.onOff = eq.hpOnOff = eq.lpOnOff = 1;
        for (auto& band : eq.band) band.onOff = 1, band.gain = 3.0;
        processor->ResetDsp(settings, kRate, kBlock);
        std::vector<double> left(kBlock, 0.1), right(kBlock, -0.1), outL(kBlock), outR(kBlock);
        const double* in[2] = {left.data(), right.data()};
        double* out[2] = {outL.data(), outR.data()};
        processor->ProcessBlock(settings, in, 2, nullptr, 0, out, 2, kBlock, TransportInfo{});
    }
    void NextGain() { settings.filter[0].band[EqSettings::kHmf].gain = (++edits % 2) ? 6.0 : -6.0; }
    void Plan()
    {
        processor->BeginEqPlan(*plan, settings);
        processor->PlanFilterBand(*plan, 0, EqSettings::kHmf, EqualiserDsp::kChangedGain);
        StripProcessor::PrepareEqPlan(*plan);
    }
};

// The old hold: the design made in place, then the curve's copy of both equalisers.
void StripEqEditInPlaceWithCurve(benchmark::State& state)
{
    EqRig rig;
    for (auto _ : state)
    {
        rig.NextGain();
        rig.processor->UpdateFilterBand(0, EqSettings::kHmf, rig.settings, EqualiserDsp::kChangedGain);
        rig.processor->PublishEqResponse(rig.settings);
    }
}
BENCHMARK(StripEqEditInPlaceWithCurve)->Unit(benchmark::kMicrosecond);

void StripEqEditInPlace(benchmark::State& state)
{
    EqRig rig;
    for (auto _ : state)
    {
        rig.NextGain();
        rig.processor->UpdateFilterBand(0, EqSettings::kHmf, rig.settings, EqualiserDsp::kChangedGain);
    }
}
BENCHMARK(StripEqEditInPlace)->Unit(benchmark::kMicrosecond);

// The plan without its stores: what moved out of the lock. The stores under it are the difference to the next case.
void StripEqEditPlanOnly(benchmark::State& state)
{
    EqRig rig;
    for (auto _ : state)
    {
        rig.NextGain();
        rig.Plan();
        benchmark::DoNotOptimize(rig.plan.get());
    }
}
BENCHMARK(StripEqEditPlanOnly)->Unit(benchmark::kMicrosecond);

void StripEqEditPlannedWhole(benchmark::State& state)
{
    EqRig rig;
    for (auto _ : state)
    {
        rig.NextGain();
        rig.Plan();
        benchmark::DoNotOptimize(rig.processor->ApplyEqPlan(*rig.plan));
    }
}
BENCHMARK(StripEqEditPlannedWhole)->Unit(benchmark::kMicrosecond);
} // namespace
