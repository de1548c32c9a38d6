// The benchmark's entry: runs the cases as Google Benchmark does, then prints each figure the products are held to,
// with its limit. Signal figures are nanoseconds per stereo frame; those held to a peer's cost name the peer's case
// and the multiple, since the peer's own figures come from its own tool.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Keeps every run as it is reported, under its name, and hands it on to the reporter of the chosen format.
class FigureReporter final : public benchmark::BenchmarkReporter
{
public:
    explicit FigureReporter(std::unique_ptr<BenchmarkReporter> shown) : mShown(std::move(shown)) {}

    bool ReportContext(const Context& context) override { return mShown->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) mRuns.emplace(run.benchmark_name(), run);
        mShown->ReportRuns(runs);
    }
    void Finalize() override { mShown->Finalize(); }

    // The run whose name is `name`, or begins with it followed by "/".
    const Run* Find(const std::string& name) const
    {
        for (const auto& [key, run] : mRuns)
            if (key == name ||
                (key.size() > name.size() && key.compare(0, name.size(), name) == 0 && key[name.size()] == '/'))
                return &run;
        return nullptr;
    }
    std::vector<const Run*> FindAll(const std::string& prefix) const
    {
        std::vector<const Run*> found;
        for (const auto& [key, run] : mRuns)
            if (key.compare(0, prefix.size(), prefix) == 0) found.push_back(&run);
        return found;
    }

private:
    std::unique_ptr<BenchmarkReporter> mShown;
    std::map<std::string, Run> mRuns;
};

using Run = benchmark::BenchmarkReporter::Run;

std::optional<double> Counter(const Run* run, const char* name)
{
    if (!run) return std::nullopt;
    const auto it = run->counters.find(name);
    if (it == run->counters.end()) return std::nullopt;
    return it->second.value;
}

// The cases give seconds per frame as a rate counter.
std::optional<double> NsPerFrame(const Run* run)
{
    for (const char* name : {"per_frame", "ns/frame", "time_per_frame"})
        if (const auto seconds = Counter(run, name)) return *seconds * 1e9;
    return std::nullopt;
}

// Wall time of one iteration in milliseconds.
std::optional<double> Milliseconds(const Run* run)
{
    if (!run) return std::nullopt;
    return run->GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
           benchmark::GetTimeUnitMultiplier(run->time_unit);
}

// Off when only some cases run: figures of the others are left out rather than shown as missing.
bool gAllCases = true;

void Row(const std::string& figure, std::optional<double> value, const char* unit, const std::string& limit,
         std::optional<bool> met = std::nullopt)
{
    if (!value && !gAllCases) return;
    char text[32] = "not run";
    if (value) std::snprintf(text, sizeof text, "%.2f %s", *value, unit);
    const char* verdict = !value || !met ? "" : *met ? "met" : "MISSED";
    std::printf("  %-62s %16s   %-34s %s\n", figure.c_str(), text, limit.c_str(), verdict);
}

void Within(const std::string& figure, std::optional<double> value, const char* unit, double limit)
{
    char text[40];
    std::snprintf(text, sizeof text, "at most %g %s", limit, unit);
    Row(figure, value, unit, text, value ? std::optional<bool>(*value <= limit) : std::nullopt);
}

// A figure held to a multiple of a peer's case: the multiple is taken beside the peer's tool.
void BesidePeer(const std::string& figure, const Run* run, double multiple, const char* peerCase)
{
    char limit[48];
    std::snprintf(limit, sizeof limit, "at most %g x peer's %s", multiple, peerCase);
    Row(figure, NsPerFrame(run), "ns", limit);
}

void PrintFigures(const FigureReporter& runs)
{
    std::printf("\nFigures (signal: ns per stereo frame of noise at 48 kHz; editors: per cent of a core)\n");
    Row("VST3 wrapper around a pass-through plug-in", NsPerFrame(runs.Find("Vst3WrapperBlock")), "ns", "no limit set");

    BesidePeer("Tilt \"LP\" at \"Max\", Slope 70", runs.Find("tilt_BundleLinearPhaseMax"), 1.5, "linear-phase");
    BesidePeer("Tilt \"ZD\", Slope 70", runs.Find("tilt_BundleZeroLatency"), 1.5, "shelves");

    BesidePeer("Meter, dual \"VU\"", runs.Find("MeterBundle/meter_vu"), 2.0, "vu");
    const Run* worst = nullptr;
    for (const Run* run : runs.FindAll("MeterBundle/"))
        if (!worst || NsPerFrame(run) > NsPerFrame(worst)) worst = run;
    std::string worstMode;
    if (worst) worstMode = " (" + worst->benchmark_name().substr(18, worst->benchmark_name().find('/', 18) - 18) + ")";
    BesidePeer("Meter, worst mode" + worstMode, worst, 4.0, "vu");

    BesidePeer("Strip, default setting", runs.Find("Strip/Default"), 0.4, "chain");
    BesidePeer("Strip, high-pass, five bands, gate, VCA, limiter", runs.Find("Strip/Typical"), 1.0, "chain");
    BesidePeer("Strip, every module at 4x", runs.Find("Strip/Everything4x"), 15.0, "chain");
    // Measured block for block beside noise, so that both meet the same load. Where no module's cost depends on the
    // signal the two differ only by the timing's own spread (about 3 % from run to run), which the verdict allows.
    for (const char* setting : {"Typical", "Everything4x"})
    {
        const Run* run = runs.Find(std::string("StripDecayBesideNoise/") + setting);
        const auto noise = Counter(run, "noise_ns");
        const auto decay = Counter(run, "decay_ns");
        char limit[48] = "no more than noise";
        if (noise) std::snprintf(limit, sizeof limit, "no more than noise (%.2f ns)", *noise);
        Row(std::string("Strip, ") + setting + ": decay to silence", decay, "ns", limit,
            noise && decay ? std::optional<bool>(*decay <= *noise * 1.03) : std::nullopt);
    }
    Within("Strip, instance without an editor: creation", Milliseconds(runs.Find("StripCoreCreate")), "ms", 20.0);
    Within("Strip, instance without an editor: memory", Counter(runs.Find("StripCoreMemory"), "MB"), "MB", 20.0);

    const char* const products[] = {"RambethV2", "Ostrelnogpu", "PellanV2"};
    for (int p = 0; p < 3; ++p)
    {
        const std::string arg = "/" + std::to_string(p);
        const Run* open = runs.Find("BM_ProductEditorOpen_ms" + arg);
        Within(std::string(products[p]) + " editor: open", Milliseconds(open), "ms", 500.0);
        Within(std::string(products[p]) + " editor: memory of the first", Counter(open, "added_MB"), "MB", 100.0);
        // One iteration is one 20 ms tick.
        const auto tick = Milliseconds(runs.Find("BM_ProductEditorTick_ms" + arg));
        Within(std::string(products[p]) + " editor, meters moving", tick ? std::optional(*tick / 20.0 * 100.0) : tick,
               "%", 15.0);
    }
    const char* const displays[] = {"VU", "oscilloscope", "spectrum", "peak history"};
    for (int d = 0; d < 4; ++d)
        Within(std::string("PellanV2 editor, ") + displays[d] + " moving",
               Counter(runs.Find("BM_StripEditorTick/" + std::to_string(d)), "core_percent"), "%", 15.0);

    for (const Run* run : runs.FindAll("EditBlocks/"))
    {
        std::string name = run->benchmark_name().substr(11);
        name = name.substr(0, name.find("/iterations"));
        Within(name + ": slowest block", Counter(run, "max_us"), "us", 667.0);
        Within(name + ": 99.9th percentile", Counter(run, "p99.9_us"), "us", 667.0);
    }
}
} // namespace

int main(int argc, char** argv)
{
    // The figures follow the console table only: after JSON they would spoil what a program reads.
    std::string format = "console";
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument.rfind("--benchmark_filter", 0) == 0) gAllCases = false;
        if (argument.rfind("--benchmark_format=", 0) == 0) format = argument.substr(19);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::unique_ptr<benchmark::BenchmarkReporter> shown;
    if (format == "json")
        shown = std::make_unique<benchmark::JSONReporter>();
    else
        shown = std::make_unique<benchmark::ConsoleReporter>(isatty(STDOUT_FILENO)
                                                                 ? benchmark::ConsoleReporter::OO_ColorTabular
                                                                 : benchmark::ConsoleReporter::OO_Tabular);
    FigureReporter reporter(std::move(shown));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (format == "console") PrintFigures(reporter);
    benchmark::Shutdown();
    return 0;
}
