// Cost of an editor at scale 1: opening it (milliseconds per open, and the memory it adds) and keeping it moving (time
// per 20 ms tick with every control redrawn, and the share of one core that makes).
#include "framework/graphics/EditorFactory.h"
#include "framework/graphics/IBKnobControl.h"
#include "framework/graphics/ITextControl.h"
#include "framework/os/X11Window.h"
#include "framework/plugin/Plugin.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace
{
// Builds a made-up editor of knobs, readouts and needles from bitmaps drawn in memory, and times
// opening it and moving it. EditorOpen and MetersMoving do the measuring, each registered once
// without a window and once inside an X11 window. BenchPlugin's editor reads its bitmaps and font
// from one set of resources that lives as long as the process. For a tick, MoveEverything changes
// the controls' values and OnTimer then lets the editor act on them; the tags given when the
// controls are attached link the two.
constexpr int kWidth = 600, kHeight = 400;
constexpr int kKnobs = 24, kReadouts = 8, kNeedles = 2;
constexpr double kTickSeconds = Plugin::kIdleIntervalMs / 1000.0;

// Encodes a strip with its frames stacked downwards. The pointer runs from -2.4 to 2.4 radians
// over the strip; the max keeps a single frame from dividing by zero and leaves it at -2.4.
std::vector<unsigned char> Png(int w, int h, int frames)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h * frames);
    cairo_t* cr = cairo_create(s);
    for (int i = 0; i < frames; ++i)
    {
        // A knob-like picture per frame: a disc and a pointer at the frame's angle.
        const double a = -2.4 + 4.8 * i / std::max(1, frames - 1);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.22);
        cairo_arc(cr, w / 2.0, i * h + h / 2.0, 0.45 * std::min(w, h), 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_move_to(cr, w / 2.0, i * h + h / 2.0);
        // Sine for x and minus cosine for y make angle 0 point straight up.
        cairo_line_to(cr, w / 2.0 + 0.4 * w * std::sin(a), i * h + h / 2.0 - 0.4 * h * std::cos(a));
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    std::vector<unsigned char> bytes;
    // Cairo hands the file over in pieces, so the callback appends each to the vector passed as
    // its closure.
    cairo_surface_write_to_png_stream(
        s,
        [](void* out, const unsigned char* data, unsigned int n)
        {
            static_cast<std::vector<unsigned char>*>(out)->insert(static_cast<std::vector<unsigned char>*>(out)->end(),
                                                                  data, data + n);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(s);
    return bytes;
}

// The table points at items, and items point into names and blobs, so a copy of this object would
// still refer to the original's data.
struct Resources
{
    Resources()
    {
        Add("back.png", Png(kWidth, kHeight, 1));
        Add("knob.png", Png(48, 48, 64));
        Add("needle.png", Png(8, 120, 1));
        // If the font isn't at this path the read gives no bytes and the entry is added empty,
        // without an error here.
        std::ifstream font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        Add("font.ttf", {std::istreambuf_iterator<char>(font), std::istreambuf_iterator<char>()});
        // Runs after the last Add, once the names and blobs have reached their final places,
        // because the items keep bare pointers to them.
        for (std::size_t i = 0; i < names.size(); ++i)
            items.push_back({names[i].c_str(), blobs[i].data(), blobs[i].size()});
        table = ResourceTable{items.data(), items.size()};
    }
    void Add(const char* name, std::vector<unsigned char> bytes)
    {
        names.emplace_back(name);
        blobs.push_back(std::move(bytes));
    }
    std::deque<std::string> names;
    std::deque<std::vector<unsigned char>> blobs;
    std::vector<EmbeddedResource> items;
    ResourceTable table;
};

const Resources& GetResources()
{
    // Built on the first call and kept until the process ends, so the pictures are encoded once
    // and the table's pointers stay good for all the editors.
    static const Resources resources;
    return resources;
}

// A needle: its bitmap turned by the value about a pivot near the bottom of its rectangle.
class Needle : public IControl
{
public:
    Needle(const IRECT& r, const IBitmap& bitmap) : IControl(r), mBitmap(bitmap) {}
    void Draw(IGraphics& g) override
    {
        // Value 0 turns the needle to -45 degrees, 0.5 leaves it upright and 1 turns it to 45.
        g.DrawRotatedBitmap(mBitmap, mRECT.MW(), mRECT.B - 60.f, -45.0 + 90.0 * GetValue());
    }

private:
    IBitmap mBitmap;
};

class BenchPlugin : public Plugin
{
public:
    BenchPlugin() : Plugin(InstanceInfo{EAPI::kAAX}, MakeConfig())
    {
        for (int i = 0; i < kKnobs; ++i) GetParam(i)->InitDouble(("k" + std::to_string(i)).c_str(), 0, 0, 1, 0.01);
        AttachEditor(
            *this, [](IEditorDelegate& d) { return MakeGraphics(d, kWidth, kHeight, 1.f, GetResources().table); },
            [](IGraphics* g)
            {
                g->LoadFont("sans", "font.ttf");
                // Attached first so that it lies under the rest, and tied to no parameter.
                g->AttachControl(new IBKnobControl(0, 0, g->LoadBitmap("back.png"), kNoParameter));
                // The frame count must match the 64 frames the strip was drawn with.
                const IBitmap knob = g->LoadBitmap("knob.png", 64);
                for (int i = 0; i < kKnobs; ++i)
                {
                    // Eight knobs to a row: number 23 lands in column 7, row 2, at 510, 310, which
                    // keeps its 48 pixels inside the 600 x 400 editor.
                    const int column = i % 8, row = i / 8;
                    g->AttachControl(new IBKnobControl(20.f + 70.f * column, 170.f + 70.f * row, knob, i));
                }
                // Readouts carry tags from 100 and needles from 200; MoveEverything finds them by
                // these numbers, so the two must change together.
                for (int i = 0; i < kReadouts; ++i)
                    g->AttachControl(new ITextControl(IRECT::MakeXYWH(20.f + 70.f * i, 140.f, 60.f, 18.f), "-12.0 dB",
                                                      IText(12.f, COLOR_WHITE, "sans")),
                                     100 + i);
                const IBitmap needle = g->LoadBitmap("needle.png");
                for (int i = 0; i < kNeedles; ++i)
                    g->AttachControl(new Needle(IRECT::MakeXYWH(40.f + 300.f * i, 10.f, 220.f, 125.f), needle),
                                     200 + i);
            });
    }
    // Static because it is called for the base class's argument, before the plug-in itself exists.
    static Config MakeConfig()
    {
        Config c;
        c.nParams = kKnobs;
        return c;
    }
    // There is no host to tell about changes made in the editor, so these three do nothing.
    void BeginInformHostOfParamChangeFromUI(int) override {}
    void SendParameterValueFromUI(int, double) override {}
    void EndInformHostOfParamChangeFromUI(int) override {}
};

// The second number in statm is the resident size in pages, taken here as 4096 bytes each: 25600
// pages make 100 MB. A failed read gives 0.
double ResidentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4096.0 / (1024.0 * 1024.0);
}

// Every control moves: knobs by host automation, readouts with new text, needles by display messages.
void MoveEverything(BenchPlugin& plugin, IGraphics& g, std::mt19937& random)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int i = 0; i < kKnobs; ++i) plugin.SendParameterValueFromDelegate(i, u(random), true);
    char text[32];
    for (int i = 0; i < kReadouts; ++i)
    {
        std::snprintf(text, sizeof text, "%.1f dB", -60.0 * u(random));
        // The cast is unchecked, so the tags from 100 on must belong to text controls.
        static_cast<ITextControl*>(g.GetControlWithTag(100 + i))->SetStr(text);
    }
    for (int i = 0; i < kNeedles; ++i) plugin.SendControlValueFromDelegate(200 + i, u(random));
}

// Null means either that no window was wanted or that none could be made; callers tell the two
// apart by `windowed`. The holder owns the window and must outlive the editor opened in it.
void* ParentWindow(std::unique_ptr<X11Window>& holder, bool windowed)
{
    if (!windowed) return nullptr;
    holder = X11Window::Create(0, kWidth, kHeight);
    // The host's window id travels as a pointer.
    return holder ? reinterpret_cast<void*>(holder->Id()) : nullptr; // NOLINT(performance-no-int-to-ptr)
}

void EditorOpen(benchmark::State& state, bool windowed)
{
    // Declared before the plug-in, so it is destroyed after it and the parent window outlasts the
    // editor.
    std::unique_ptr<X11Window> host;
    void* parent = ParentWindow(host, windowed);
    if (windowed && !parent)
    {
        state.SkipWithError("no display");
        return;
    }
    BenchPlugin plugin;
    // The memory the first editor of the process adds (the benchmark runs this function several times, and later
    // runs reuse what the first freed).
    static double added = -1.0;
    // The negative start means not yet measured; later calls in the same process, windowed or not,
    // report the figure already taken.
    if (added < 0.0)
    {
        const double before = ResidentMegabytes();
        plugin.OpenWindow(parent);
        // Painted before the second reading, so that memory taken by the first drawing is counted
        // too.
        static_cast<IGraphics*>(plugin.GetUI())->Paint();
        added = ResidentMegabytes() - before;
        plugin.CloseWindow();
    }
    for (auto _ : state)
    {
        auto* g = static_cast<IGraphics*>(plugin.OpenWindow(parent));
        g->Paint();
        // Closing stays out of the timing, yet has to happen before the next iteration opens the
        // editor again.
        state.PauseTiming();
        plugin.CloseWindow();
        state.ResumeTiming();
    }
    state.counters["added_MB"] = added;
}

// The share comes from an inverted rate: CPU seconds x 100 / (ticks x 0.02). A tick that costs 2
// ms of CPU time gives 0.002 x 100 / 0.02 = 10 %.
void MetersMoving(benchmark::State& state, bool windowed)
{
    std::unique_ptr<X11Window> host;
    void* parent = ParentWindow(host, windowed);
    if (windowed && !parent)
    {
        state.SkipWithError("no display");
        return;
    }
    BenchPlugin plugin;
    auto* g = static_cast<IGraphics*>(plugin.OpenWindow(parent));
    // One tick before the loop keeps the work of the first one out of the figures.
    g->OnTimer();
    // The fixed seed gives the controls the same sequence of values in each run.
    std::mt19937 random(1);
    for (auto _ : state)
    {
        MoveEverything(plugin, *g, random);
        g->OnTimer();
    }
    // CPU time over the ticks' own 20 ms each: the share of one core, in percent.
    state.counters["core_percent"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTickSeconds / 100.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    plugin.CloseWindow();
}

void BM_EditorOpen_ms(benchmark::State& state)
{
    EditorOpen(state, false);
}
void BM_EditorTick_MetersMoving(benchmark::State& state)
{
    MetersMoving(state, false);
}
void BM_EditorOpen_ms_X11(benchmark::State& state)
{
    EditorOpen(state, true);
}
void BM_EditorTick_MetersMoving_X11(benchmark::State& state)
{
    MetersMoving(state, true);
}
} // namespace

// The unit affects how the times are printed; the counters keep their own units.
BENCHMARK(BM_EditorOpen_ms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorTick_MetersMoving)->Unit(benchmark::kMillisecond);
// With a display ($DISPLAY, for instance a virtual one): the same in a real window.
BENCHMARK(BM_EditorOpen_ms_X11)->Unit(benchmark::kMillisecond);
// Without a display the two X11 cases report an error and are skipped, while the others still run.
BENCHMARK(BM_EditorTick_MetersMoving_X11)->Unit(benchmark::kMillisecond);
