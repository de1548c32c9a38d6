// A small plug-in that records what its editor asks of it, bitmaps made in memory, a font read from the system,
// and an off-screen editor built through the editor factory.
#pragma once

#include "framework/graphics/EditorFactory.h"
#include "framework/graphics/IGraphics.h"
#include "framework/plugin/Plugin.h"

#include <cairo.h>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support
{
// Runs an editor without a window on screen, on top of a plug-in that logs what the editor tells
// it. A TestEditor constructs its plug-in, hands over the callbacks that make and lay out the
// graphics, opens the editor and paints it once. A test then sends mouse events and timer ticks
// through g and reads the results from the logs in TestPlugin, the counters in ProbeControl or the
// pixels of the back buffer. Bitmaps and the font come from the one TestResources of the process,
// which editors share, so names and bytes added there stay in place.
struct Edit
{
    std::string what; // "begin", "value", "end"
    int idx;
    double value;
    bool operator==(const Edit&) const = default;
};

// One entry for each OnParamChange() call, in the order the calls arrive.
struct Change
{
    int idx;
    EParamSource source;
    int offset;
};

// The logs only grow, so a test compares everything since construction. Values from the UI and
// state restores are passed on to Plugin after logging; begin, end and resize requests stop here.
class TestPlugin : public Plugin
{
public:
    explicit TestPlugin(EAPI api = EAPI::kAAX, int nParams = 4) : Plugin(InstanceInfo{api}, MakeConfig(nParams))
    {
        // With a range of 0 to 1 the normalized value and the parameter's own value are the same
        // number, so a control set to 0.25 can be checked against Value() directly.
        for (int i = 0; i < nParams; ++i)
            GetParam(i)->InitDouble(("p" + std::to_string(i)).c_str(), 0.0, 0.0, 1.0, 0.001);
    }
    // Static because it runs while the base class is being constructed, before any member of this
    // class exists.
    static Config MakeConfig(int nParams)
    {
        Config c;
        c.nParams = nParams;
        c.pluginName = "TestPlug";
        return c;
    }

    void BeginInformHostOfParamChangeFromUI(int i) override { edits.push_back({"begin", i, 0.0}); }
    void SendParameterValueFromUI(int i, double v) override
    {
        // Logged before forwarding, so whatever the base call sets off appears later in the logs.
        // The forwarding is what gives the parameter its new value.
        edits.push_back({"value", i, v});
        Plugin::SendParameterValueFromUI(i, v);
    }
    void EndInformHostOfParamChangeFromUI(int i) override { edits.push_back({"end", i, 0.0}); }
    void OnParamChange(int idx, EParamSource source, int offset) override
    {
        // Recorded first, so that onChange already finds its own change at the end of the list.
        changes.push_back({idx, source, offset});
        if (onChange) onChange(idx);
    }
    bool EditorResizeFromUI(int w, int h) override
    {
        resizes.emplace_back(w, h);
        return true;
    }
    int UnserializeState(const IByteChunk& chunk, int startPos) override
    {
        // Runs before the base class reads the chunk, so the hook sees the plug-in as it was
        // before the restore.
        if (onRestore) onRestore();
        return Plugin::UnserializeState(chunk, startPos);
    }
    void OnUIMouseDown() override { ++mouseDowns; }
    void OnUIMouseUp() override { ++mouseUps; }

    std::vector<Edit> edits;
    std::vector<Change> changes;
    std::vector<std::pair<int, int>> resizes;
    std::function<void(int)> onChange;
    std::function<void()> onRestore;
    int mouseDowns = 0, mouseUps = 0;
};

// The colour of frame i of a test bitmap.
inline uint32_t FrameColor(int i)
{
    // Frame 0 has red 20, green 200, blue 100; frame 1 has 60, 170, 100, which is 0xFF3CAA64. Keep
    // i between 0 and 5: at 6 the red sum is 260 and no longer fits its byte.
    return 0xFF000000u | (uint32_t(20 + 40 * i) << 16) | (uint32_t(200 - 30 * i) << 8) | 100u;
}

// A PNG of n frames of w x h, each filled with its own colour.
inline std::vector<unsigned char> MakePng(int w, int h, int n, bool horizontal)
{
    // The frames form one strip: three frames of 12 x 12 make an image of 12 x 36, or 36 x 12 when
    // horizontal.
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, horizontal ? w * n : w, horizontal ? h : h * n);
    cairo_t* cr = cairo_create(s);
    for (int i = 0; i < n; ++i)
    {
        const uint32_t c = FrameColor(i);
        cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
        cairo_rectangle(cr, horizontal ? i * w : 0, horizontal ? 0 : i * h, w, h);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    std::vector<unsigned char> bytes;
    // cairo delivers the PNG in pieces, so the callback appends each one to the vector that
    // closure points to. The surface has to live until this call returns.
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int length)
        {
            auto* out = static_cast<std::vector<unsigned char>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(s);
    return bytes;
}

// A file that can't be opened gives an empty vector and no error.
inline std::vector<unsigned char> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The process's test resources: "f1.png" ... bitmaps made on request and "font.ttf".
class TestResources
{
public:
    static TestResources& Get()
    {
        static TestResources instance;
        return instance;
    }
    void AddPng(const std::string& name, int w, int h, int n, bool horizontal = false)
    {
        Add(name, MakePng(w, h, n, horizontal));
    }
    void Add(const std::string& name, std::vector<unsigned char> bytes)
    {
        // The first bytes added under a name win. Adding the name again changes nothing, even with
        // other bytes, because editors may still point at the old ones; tests with different
        // bitmaps need different names.
        for (const std::string& known : mNames)
            if (known == name) return;
        mNames.push_back(name);
        mBlobs.push_back(std::move(bytes));
        Rebuild();
    }
    const ResourceTable& Table() const { return mTable; }

private:
    TestResources()
    {
        mItems.reserve(kCapacity); // editors keep the table: its items never move
        Add("font.ttf", ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    }
    void Rebuild()
    {
        const std::size_t i = mNames.size() - 1;
        // Growing past the reserve would move the items and leave the pointers in the table
        // dangling, so the process stops instead. The font takes one of the 256 places.
        if (mItems.size() == kCapacity) std::abort();
        mItems.push_back({mNames[i].c_str(), mBlobs[i].data(), mBlobs[i].size()});
        mTable.items = mItems.data();
        mTable.count = mItems.size();
    }
    static constexpr std::size_t kCapacity = 256;
    // Deques, because push_back() leaves their existing elements where they are. In a vector,
    // growth would move short strings, whose characters can sit inside the string object, and the
    // c_str() pointers in mItems would dangle.
    std::deque<std::string> mNames;
    std::deque<std::vector<unsigned char>> mBlobs;
    std::vector<EmbeddedResource> mItems;
    ResourceTable mTable;
};

// An editor opened off-screen through the editor factory, with the test font loaded.
struct TestEditor
{
    explicit TestEditor(EAPI api = EAPI::kAAX, int width = 300, int height = 200, float scale = 1.f,
                        const LayoutFunc& layout = nullptr, int nParams = 4)
        : plugin(api, nParams)
    {
        // Both callbacks copy the arguments they use, since the layout one can run again after
        // this constructor has returned, when a resize asks for a new layout. Whatever a test's
        // layout captures by reference must outlive the editor.
        AttachEditor(
            plugin,
            [=](IEditorDelegate& d) { return MakeGraphics(d, width, height, scale, TestResources::Get().Table()); },
            [layout](IGraphics* graphics)
            {
                // Loaded ahead of the layout, so the controls made there can already use "sans".
                graphics->LoadFont("sans", "font.ttf");
                if (layout) layout(graphics);
            });
        g = static_cast<IGraphics*>(plugin.OpenWindow(nullptr));
        // Brings the editor to a fully drawn state, from which tests count further frames and
        // draws.
        g->Paint();
    }
    ~TestEditor() { plugin.CloseWindow(); }
    template <typename T> T* Attach(T* control, int tag = kNoTag) { return g->AttachControl(control, tag); }
    void Click(float x, float y, IMouseMod mod = IMouseMod(true))
    {
        g->OnMouseDown(x, y, mod);
        g->OnMouseUp(x, y, mod);
    }
    // Presses at (x, y), drags by (dx, dy) in `steps` moves and releases.
    void Drag(float x, float y, float dx, float dy, IMouseMod mod = IMouseMod(true), int steps = 4)
    {
        g->OnMouseDown(x, y, mod);
        // The position stays at the press point; only the deltas carry the motion. With the
        // default of 4 steps, a dy of -20 arrives as four moves of -5.
        for (int i = 0; i < steps; ++i) g->OnMouseDrag(x, y, dx / steps, dy / steps, mod);
        g->OnMouseUp(x, y, mod);
    }
    // Calls the timer handler directly, so delays counted in ticks pass without waiting.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) g->OnTimer();
    }
    // The colour of a back-buffer pixel after painting, 0xAARRGGBB.
    uint32_t Pixel(int x, int y)
    {
        // Coordinates are device pixels, not design units: an editor 40 wide at scale 1.5 has
        // columns 0 to 59. cairo needs the flush before its memory is read directly.
        g->Paint();
        cairo_surface_t* s = g->GetBackBuffer();
        cairo_surface_flush(s);
        // The stride is in bytes, so the row offset is added before the cast, and x then counts
        // whole pixels.
        const uint32_t p = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                             y * cairo_image_surface_get_stride(s))[x];
        // Sets alpha to FF, as FrameColor() does, so comparisons rest on the colour alone.
        return p | 0xFF000000u;
    }

    TestPlugin plugin;
    IGraphics* g = nullptr;
};

// A control that counts its draws and remembers what reached it.
class ProbeControl : public IControl
{
public:
    explicit ProbeControl(const IRECT& r, int paramIdx = kNoParameter) : IControl(r, paramIdx) {}
    void Draw(IGraphics& g) override
    {
        ++draws;
        g.FillRect(IColor(255, 200, 30, 30), mRECT);
    }
    void OnMouseDown(float, float, const IMouseMod&) override { ++downs; }
    void OnMouseDrag(float, float, float, float, const IMouseMod&) override { ++drags; }
    void OnMouseWheel(float, float, const IMouseMod&, float) override { ++wheels; }
    void OnPopupMenuSelection(IPopupMenu* menu, int) override
    {
        // A null menu reports a dismissal: chosenItem goes back to -1, yet the call still counts
        // in selections.
        chosenMenu = menu;
        chosenItem = menu ? menu->GetChosenItemIdx() : -1;
        ++selections;
    }
    void OnTextEntryCompletion(const char* str, int) override
    {
        entered = str;
        ++completions;
    }
    int draws = 0, downs = 0, drags = 0, wheels = 0, selections = 0, completions = 0;
    IPopupMenu* chosenMenu = nullptr;
    int chosenItem = -1;
    std::string entered;
};
} // namespace testing_support
