// The spectrum analyser's windows, grid, traces, equaliser curve, readouts and mouse.
#include "strip/editor/IVSpectrumControlKr.h"

#include "framework/graphics/IGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Parameter differences up to this size count as no change in SyncFromParams, so the windows are
// not derived again on a draw where nothing moved.
constexpr float kEpsilon = 1e-5f;
constexpr float kStrip = 24.f;              // width of the axis strips
constexpr float kFloor = 1.1754944e-38f;    // smallest normal float: about -758 dB
constexpr float kDbPerLn = 8.6858896380650; // 20 / ln 10
constexpr float kMinZoomPercent = 0.1f;
constexpr float kMaxPercent = 100.f;
constexpr float kMinParamPercent = 1.f;
constexpr int kFineMagZoom = 20; // below it: finer magnitude and EQ steps
constexpr int kFreqLabelsMore = 40;
constexpr int kFreqLabelsMost = 15;
// The three label tables below split these 27 frequencies between them without overlap, so at the
// closest zoom each grid line has a label and none is written twice. A frequency added here needs
// an entry in one of them to be labelled.
constexpr float kGridFrequencies[] = {20,  30,  40,  50,   60,   70,   80,   90,   100,  200,  300,  400,  500,  600,
                                      700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};
constexpr float kLabelsAlways[] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
constexpr float kLabelsMore[] = {30, 70, 300, 700, 3000, 7000};
constexpr float kLabelsMost[] = {40, 60, 80, 90, 400, 600, 800, 900, 4000, 6000, 8000, 9000};
const float kLog2 = std::log10(2.f);
const float kLog1k = std::log10(1000.f);

// Amplitude to decibels through the natural logarithm: 0.5 gives 8.686 * -0.693, about -6.02. Zero
// and negative values take the floor instead, so the result stays finite for silent bins.
float Db(float v)
{
    return kDbPerLn * std::log(v > 0.f ? v : kFloor);
}

// The thousands are printed without decimals, which suits the label tables, where entries from
// 1000 up are whole thousands: 7000 becomes "7k". A value such as 2300 would lose its fraction and
// read "2k".
void FrequencyText(float f, char* text, size_t size)
{
    if (f >= 1000.f)
        std::snprintf(text, size, "%.fk", static_cast<double>(f / 1000.f));
    else
        std::snprintf(text, size, "%.f", static_cast<double>(f));
}
} // namespace

// The smallest frequency span is fixed here as the log10 distance from 500 to 2000, about 0.602 or
// two octaves. The index order of params is the value order that the kVal constants address.
IVSpectrumControlKr::IVSpectrumControlKr(const IRECT& bounds, const std::array<int, 5>& params, EqResponse eqResponse,
                                         const char* label, const IVStyle& style, bool showGrid, bool drawBackground,
                                         float rate)
    : DisplayControl(bounds, {params[0], params[1], params[2], params[3], params[4]}, label, style, drawBackground),
      mAnalysis(rate), mLogMinSpan(std::log10(2000.f) - std::log10(500.f)), mShowGrid(showGrid),
      mEqResponse(std::move(eqResponse))
{
    mTraceColor.fill(IColor(255, 0, 0, 0));
    mTraceColorOld.fill(IColor(127, 0, 0, 0));
    mLogVisMin = std::log10(mFreqVisMin);
    mLogVisMax = std::log10(mFreqVisMax);
    mLogVisSpan = mLogVisMax - mLogVisMin;
    mAnalysis.SetupBallistics(mSpeedMs);
    UpdateFreqWindow();
    UpdateMagWindow();
    UpdateEqWindow();
    // This rectangle serves until OnResize replaces it with one taken from mWidgetBounds and gives
    // the column buffers their size.
    mPlotRect = bounds.GetPadded(-mPadding);
}

void IVSpectrumControlKr::OnMsgFromDelegate(int msgTag, int dataSize, const void* data)
{
    // Data that arrives while the control is disabled is dropped, not kept for later. A redraw is
    // asked for only when Intake reports true.
    if (IsDisabled() || msgTag != 0) return;
    if (mAnalysis.Intake(data, dataSize, mShowTrace)) Redraw();
}

// ---- Windows ----------------------------------------------------------------------------------------------------

void IVSpectrumControlKr::UpdateFreqWindow()
{
    // Both percentages act on log10 of frequency. Zoom 0 gives the smallest span and 100 the full
    // one; the offset shares out the room that is left. For a range of 20 to 20000, full is 3;
    // zoom 50 gives a span of about 1.80, and offset 50 starts it at 1.90, so roughly 80 to 5030
    // is visible.
    const float lo = std::log10(mFreqMin), full = std::log10(mFreqMax) - lo;
    const float span = std::clamp((full - mLogMinSpan) * mZoomFreq / 100.f + mLogMinSpan, mLogMinSpan, full);
    const float start = (full - span) * mOffsetFreq / 100.f + lo;
    mFreqVisMin = std::pow(10.f, start);
    mFreqVisMax = std::pow(10.f, start + span);
    // The logarithms are taken back from the rounded frequencies, so the limits that clamp the
    // bins and the limits that place them on the plot agree.
    mLogVisMin = std::log10(mFreqVisMin);
    mLogVisMax = std::log10(mFreqVisMax);
    mLogVisSpan = mLogVisMax - mLogVisMin;
}

// Same scheme as for frequency, but linear in dB and with the offset reversed: 0 puts the window
// at the top of the range, 100 at the bottom. With a range of -120 to 0 and a smallest span of 12,
// zoom 50 spans 66 dB, so offset 0 shows -66 to 0 and offset 100 shows -120 to -54.
void IVSpectrumControlKr::UpdateMagWindow()
{
    const float full = mMagMax - mMagMin;
    const float span = std::clamp((full - mMagMinSpan) * mZoomMag / 100.f + mMagMinSpan, mMagMinSpan, full);
    mMagVisMin = (1.f - mOffsetMag / 100.f) * (full - span) + mMagMin;
    mMagVisMax = mMagVisMin + span;
    mMagVisSpan = mMagVisMax - mMagVisMin;
}

// The equaliser scale has no offset value: its window stays centred in the range and zoom alone
// changes it. In a range of -30 to 30, a span of 20 shows -10 to 10.
void IVSpectrumControlKr::UpdateEqWindow()
{
    const float full = mEqMax - mEqMin;
    const float span = std::clamp((full - mEqMinSpan) * mZoomEQ / 100.f + mEqMinSpan, mEqMinSpan, full);
    mEqVisMin = (full - span) * 0.5f + mEqMin;
    mEqVisMax = mEqVisMin + span;
    mEqVisSpan = mEqVisMax - mEqVisMin;
}

// Carries the parameter values into the windows at the start of a draw. The mouse handlers only
// set values, so until the next draw FreqUnder, LevelUnder and the zoom helpers still answer for
// the window last derived. Each window is rebuilt only if one of its own values moved.
void IVSpectrumControlKr::SyncFromParams()
{
    const float zf = GetParamValue(kValZoomFreq), of = GetParamValue(kValOffsetFreq);
    if (std::fabs(zf - mZoomFreq) > kEpsilon || std::fabs(of - mOffsetFreq) > kEpsilon)
    {
        mZoomFreq = zf;
        mOffsetFreq = of;
        UpdateFreqWindow();
    }
    const float zm = GetParamValue(kValZoomMag), om = GetParamValue(kValOffsetMag);
    if (std::fabs(zm - mZoomMag) > kEpsilon || std::fabs(om - mOffsetMag) > kEpsilon)
    {
        mZoomMag = zm;
        mOffsetMag = om;
        UpdateMagWindow();
    }
    const float ze = GetParamValue(kValZoomEq);
    if (std::fabs(ze - mZoomEQ) > kEpsilon)
    {
        mZoomEQ = ze;
        UpdateEqWindow();
    }
}

// The inverse of UpdateFreqWindow: it turns visible limits back into percentages. Either output
// pointer may be null, and all four frequencies must be above zero. The offset is not clamped
// here, so a window pushed past the range gives less than 0 or more than 100, and the callers rely
// on SetValueClamped.
void IVSpectrumControlKr::FreqWindowToPercent(float fLo, float fHi, float fullLo, float fullHi, float* offset,
                                              float* zoom) const
{
    const float l0Full = std::log10(fullLo), full = std::log10(fullHi) - l0Full;
    const float l0 = std::log10(fLo), span = std::log10(fHi) - l0;
    if (zoom) *zoom = std::clamp((span - mLogMinSpan) * 100.f / (full - mLogMinSpan), kMinZoomPercent, kMaxPercent);
    // With the full range visible there is no room to shift, so the offset is 0 rather than a
    // division by almost nothing.
    if (offset) *offset = std::fabs(full - span) < 1e-6f ? 0.f : (l0 - l0Full) / (full - span) * 100.f;
}

// Scales both visible limits about log10 of f by the ratio of the new span to the old, then
// converts the result to an offset. With limits at 2 and 4, f at 1000 and a ratio of 0.5, they
// become 2.5 and 3.5. Only the offset is returned; the caller sets the zoom itself.
float IVSpectrumControlKr::ZoomFreqAbout(float f, float zoomOld, float zoomNew) const
{
    const float full = std::log10(mFreqMax) - std::log10(mFreqMin);
    const float spanOld = std::clamp((full - 1.f) * zoomOld / 100.f + 1.f, 1.f, full);
    const float spanNew = std::clamp((full - 1.f) * zoomNew / 100.f + 1.f, 1.f, full);
    const float r = spanNew / spanOld, p = std::log10(f);
    float offset = 0.f;
    FreqWindowToPercent(std::pow(10.f, (mLogVisMin - p) * r + p), std::pow(10.f, (mLogVisMax - p) * r + p), mFreqMin,
                        mFreqMax, &offset, nullptr);
    return offset;
}

// The dB counterpart of ZoomFreqAbout; zoomOld must be the zoom that the visible window was
// derived from. In a range of -120 to 0 with -66 to 0 visible, halving the span about -33 gives
// -49.5 to -16.5. That leaves 87 dB of room, so the offset is (1 - 70.5 / 87) * 100, about 19.
float IVSpectrumControlKr::ZoomMagAbout(float dB, float zoomOld, float zoomNew) const
{
    const float full = mMagMax - mMagMin;
    const float spanOld = std::clamp((full - mMagMinSpan) * zoomOld / 100.f + mMagMinSpan, mMagMinSpan, full);
    const float spanNew = std::clamp((full - mMagMinSpan) * zoomNew / 100.f + mMagMinSpan, mMagMinSpan, full);
    const float r = spanNew / spanOld;
    const float lo = (mMagVisMin - dB) * r + dB, hi = (mMagVisMax - dB) * r + dB;
    const float d = full - (hi - lo);
    if (std::fabs(d) < 1e-6f) return 0.f;
    return (1.f - (lo - mMagMin) / d) * 100.f;
}

// ---- Geometry ---------------------------------------------------------------------------------------------------

void IVSpectrumControlKr::OnResize()
{
    DisplayControl::OnResize();
    mPlotRect = mWidgetBounds.GetPadded(-mPadding);
    const IRECT& p = mPlotRect;
    // The two side strips stop above the frequency strip, which runs the full width, so the bottom
    // corners belong to frequency.
    mMagAxisRect = IRECT(p.L, p.T, p.L + kStrip, p.B - kStrip);
    mFreqAxisRect = IRECT(p.L, p.B - kStrip, p.R, p.B);
    mEqAxisRect = IRECT(p.R - kStrip, p.T, p.R, p.B - kStrip);
    // One column per whole pixel of plot width. A plot without width gives empty buffers, on which
    // DrawSpectrumTrace and DrawEqCurve return early.
    const size_t w = static_cast<size_t>(std::max(0, static_cast<int>(p.R - p.L)));
    mColumnMax.assign(w, 0.f);
    mColumnFreq.assign(w, 0.f);
    mColumnUsed.assign(w, 0);
    mEqColumn.assign(w, 0.f);
    Redraw();
}

// The tilt is in dB per octave and turns about 1000: with mTilt at 3, a value at 2000 is raised by
// 3 dB and one at 500 lowered by 3. Frequencies below 1 are lifted to 1 to keep the logarithm
// finite. The result may lie outside the plot, so the drawing methods clip.
float IVSpectrumControlKr::LevelY(float value, float f) const
{
    const float tilt = (std::log10(std::max(1.f, f)) / kLog2 - kLog1k / kLog2) * mTilt;
    const IRECT& p = mPlotRect;
    return p.B - (Db(value) + tilt - mMagVisMin) / mMagVisSpan * (p.B - p.T);
}

// Runs from 0 at the left end of the visible window to 1 at the right. Hidden frequencies give
// values outside that, which the grid uses to skip their lines; f must be above zero.
float IVSpectrumControlKr::FreqPosition(float f) const
{
    return (std::log10(f) - mLogVisMin) / mLogVisSpan;
}

// The inverse of FreqPosition, starting from a pixel: halfway across a window of 20 to 2000 it
// gives 200, the geometric middle. Positions beyond the plot extrapolate instead of stopping at
// its edge.
float IVSpectrumControlKr::FreqUnder(float x) const
{
    return std::pow(10.f, (x - mPlotRect.L) / (mPlotRect.R - mPlotRect.L) * mLogVisSpan + mLogVisMin);
}

// Reads the plain dB scale of the grid. LevelY adds the tilt before placing a trace, so with a
// tilt set, a reading taken on the trace includes it.
float IVSpectrumControlKr::LevelUnder(float y) const
{
    return (mPlotRect.B - y) / (mPlotRect.B - mPlotRect.T) * mMagVisSpan + mMagVisMin;
}

// ---- Drawing ----------------------------------------------------------------------------------------------------

void IVSpectrumControlKr::DrawWidget(IGraphics& g)
{
    // This comes first so that the grid, traces, curve and readouts below all use the same
    // windows.
    SyncFromParams();
    if (mShowGrid) DrawSpectrumGrid(g);
    for (int k = 0; k < kTraces; ++k)
    {
        if (!mShowTrace[static_cast<size_t>(k)]) continue;
        const IColor& now = mTraceColor[static_cast<size_t>(k)];
        // Peaks go down before the averages, so the averages lie over them. Peak bars take the
        // current colour without a fill, while peak lines take the old-trace colour.
        if (mShowRTMax)
        {
            if (mShowBars)
                DrawBars(g, mAnalysis.Peak(k), now, false);
            else
                DrawSpectrumTrace(g, mAnalysis.Peak(k), mTraceColorOld[static_cast<size_t>(k)], false);
        }
        if (mShowBars)
            DrawBars(g, mAnalysis.Average(k), now, true);
        else
            DrawSpectrumTrace(g, mAnalysis.Average(k), now, true);
    }
    if (mShowEQ) DrawEqCurve(g);
    if (mShowReadout) DrawReadout(g);
}

std::vector<float> IVSpectrumControlKr::MagLines() const
{
    std::vector<float> levels;
    // Levels are counted down from mMagMax, not from the visible top, so the lines stay on the
    // same values while the window is shifted.
    const float step = mZoomMag < kFineMagZoom ? 5.f : 10.f;
    for (float db = mMagMax; db >= mMagMin; db -= step)
        if (db >= mMagVisMin && db <= mMagVisMax) levels.push_back(db);
    return levels;
}

std::vector<float> IVSpectrumControlKr::MagLabels() const
{
    std::vector<float> levels;
    // Double the step of MagLines from the same starting level, so every second grid line is
    // labelled in both the coarse and the fine setting.
    const float step = mZoomMag < kFineMagZoom ? 10.f : 20.f;
    for (float db = mMagMax; db >= mMagMin; db -= step)
        if (db >= mMagVisMin && db <= mMagVisMax) levels.push_back(db);
    return levels;
}

std::vector<float> IVSpectrumControlKr::FreqLabels() const
{
    std::vector<float> f(std::begin(kLabelsAlways), std::end(kLabelsAlways));
    // The tables add up as the window narrows: 9 labels at zoom 40 or more, 15 below that, and all
    // 27 below 15. The list is not sorted and may hold frequencies outside the window.
    if (mZoomFreq < kFreqLabelsMore) f.insert(f.end(), std::begin(kLabelsMore), std::end(kLabelsMore));
    if (mZoomFreq < kFreqLabelsMost) f.insert(f.end(), std::begin(kLabelsMost), std::end(kLabelsMost));
    return f;
}

void IVSpectrumControlKr::DrawSpectrumGrid(IGraphics& g)
{
    const IRECT& p = mPlotRect;
    const IColor& fg = mStyle.Color(kFG);
    const float thick = mStyle.frameThickness;
    char text[16];
    Clip(g, p);
    for (float db : MagLines())
        DrawHorizontalLine(g, fg, p.B - (p.B - p.T) * (db - mMagVisMin) / mMagVisSpan, p.L, p.R, thick);
    const IText magText = LabelText(EVAlign::Bottom, mOverMagAxis ? &mStyle.Color(kHL) : nullptr);
    for (float db : MagLabels())
    {
        const float y = p.B - (p.B - p.T) * (db - mMagVisMin) / mMagVisSpan;
        std::snprintf(text, sizeof text, "%.f", static_cast<double>(db));
        DrawGridLabel(g, magText, text, IRECT(p.L + 12.f, y - 6.f, p.L + 18.f, y + 6.f), p);
    }
    if (mShowEQ)
    {
        const float y0 = p.B - (p.B - p.T) * (0.f - mEqVisMin) / mEqVisSpan;
        cairo_t* cr = g.GetDrawContext();
        const double dash = 2.0;
        // The dash pattern is part of the cairo state. Without the save and restore, later strokes
        // on this context would come out dashed too.
        cairo_save(cr);
        cairo_set_dash(cr, &dash, 1, 0.0);
        SetColor(cr, mEqColor, &mBlend);
        cairo_set_line_width(cr, thick);
        cairo_move_to(cr, p.L, y0);
        cairo_line_to(cr, p.R, y0);
        cairo_stroke(cr);
        cairo_restore(cr);
        const IText eqText = LabelText(EVAlign::Bottom, mOverEqAxis ? &mEqColor : nullptr);
        const float step = mZoomEQ < kFineMagZoom ? 10.f : 20.f;
        for (float db = mEqMax; db >= mEqMin; db -= step)
        {
            if (db < mEqVisMin || db > mEqVisMax) continue;
            const float y = p.B - (p.B - p.T) * (db - mEqVisMin) / mEqVisSpan;
            std::snprintf(text, sizeof text, "%.f", static_cast<double>(db));
            DrawGridLabel(g, eqText, text, IRECT(p.R - kStrip, y - 6.f, p.R, y + 6.f), p);
        }
    }
    for (float f : kGridFrequencies)
    {
        const float z = FreqPosition(f);
        // The strict comparison leaves out lines that would fall exactly on the plot's edges.
        if (z > 0.f && z < 1.f) DrawVerticalLine(g, fg, p, z, thick);
    }
    const IText freqText = LabelText(EVAlign::Middle, mOverFreqAxis ? &mStyle.Color(kHL) : nullptr);
    for (float f : FreqLabels())
    {
        const float x = p.L + static_cast<float>(static_cast<int>(FreqPosition(f) * (p.R - p.L)));
        FrequencyText(f, text, sizeof text);
        DrawGridLabel(g, freqText, text, IRECT(x - 6.f, p.B - 12.f, x + 6.f, p.B), p);
    }
    Unclip(g);
}

// Reduces the bins to one maximum per pixel column before drawing, so a narrow peak survives where
// many bins share a column, and the path has at most one point per pixel.
void IVSpectrumControlKr::DrawSpectrumTrace(IGraphics& g, const float* s, const IColor& color, bool fill)
{
    const IRECT& p = mPlotRect;
    const int w = static_cast<int>(mColumnMax.size());
    if (w <= 0) return;
    std::fill(mColumnMax.begin(), mColumnMax.end(), 0.f);
    std::fill(mColumnFreq.begin(), mColumnFreq.end(), 0.f);
    std::fill(mColumnUsed.begin(), mColumnUsed.end(), 0);
    const float binHz = BinHz();
    for (int j = 0; j < kBins; ++j)
    {
        // Bins outside the window are pulled to its ends, so they count towards the first or last
        // column.
        const float f = std::clamp(static_cast<float>(j) * binHz, mFreqVisMin, mFreqVisMax);
        // For 300 columns over 20 to 20000, a bin at 300 lands at 117.6 and goes to column 117.
        // The upper limit itself computes to the full width, which the clamp brings back to the
        // last column.
        const int c = std::clamp(
            static_cast<int>((std::log10(std::max(1.f, f)) - mLogVisMin) / mLogVisSpan * static_cast<float>(w)), 0,
            w - 1);
        mColumnUsed[static_cast<size_t>(c)] = 1;
        // The last bin of a column sets the frequency that LevelY tilts by, while the value is the
        // column's maximum, perhaps from another bin.
        mColumnFreq[static_cast<size_t>(c)] = f;
        mColumnMax[static_cast<size_t>(c)] = std::max(mColumnMax[static_cast<size_t>(c)], s[j]);
    }
    cairo_t* cr = g.GetDrawContext();
    // Columns that no bin reached are skipped, so the line runs straight across the gaps where
    // bins lie far apart on the log scale, mostly at the low end.
    auto path = [&]
    {
        cairo_move_to(cr, p.L, LevelY(mColumnMax[0], mColumnFreq[0]));
        for (int c = 1; c < w; ++c)
            if (mColumnUsed[static_cast<size_t>(c)])
                cairo_line_to(cr, p.L + static_cast<float>(c),
                              LevelY(mColumnMax[static_cast<size_t>(c)], mColumnFreq[static_cast<size_t>(c)]));
    };
    Clip(g, p);
    if (fill)
    {
        // The outline is closed one pixel below the plot, where the clip hides its lower edge. The
        // gradient keeps the colour's red, green and blue but sets its own opacity, from 229 at
        // the top to 25 at the bottom.
        path();
        cairo_line_to(cr, p.R, p.B + 1.f);
        cairo_line_to(cr, p.L, p.B + 1.f);
        cairo_close_path(cr);
        SetVerticalGradient(cr, p.T, IColor(229, color.R, color.G, color.B), p.B,
                            IColor(25, color.R, color.G, color.B));
        cairo_fill(cr);
    }
    // cairo_fill consumes the current path, so the line needs it built again.
    path();
    SetColor(cr, color, &mBlend);
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, 10.0);
    cairo_stroke(cr);
    Unclip(g);
}

void IVSpectrumControlKr::DrawBars(IGraphics& g, const float* s, const IColor& color, bool fill)
{
    const IRECT& p = mPlotRect;
    // One slot more than kBars, because the upper frequency limit computes to index kBars itself.
    // Bars are centred on their positions, so the clip cuts the first and last in half.
    std::array<bool, kBars + 1> used{};
    std::array<float, kBars + 1> freq{}, value{};
    const float binHz = BinHz();
    for (int j = 0; j < kBins; ++j)
    {
        const float f = std::clamp(static_cast<float>(j) * binHz, mFreqVisMin, mFreqVisMax);
        const int b = std::clamp(
            static_cast<int>((std::log10(std::max(1.f, f)) - mLogVisMin) / mLogVisSpan * static_cast<float>(kBars)), 0,
            kBars);
        used[static_cast<size_t>(b)] = true;
        freq[static_cast<size_t>(b)] = f;
        value[static_cast<size_t>(b)] = std::max(value[static_cast<size_t>(b)], s[j]);
    }
    // An empty bar copies its left neighbour. As the pass marks each copy as used, one filled bar
    // carries across a gap of any length. The frequency is copied too, so the tilt gives the
    // copies the same height.
    for (size_t b = 1; b <= kBars; ++b)
        if (!used[b] && used[b - 1])
        {
            used[b] = true;
            freq[b] = freq[b - 1];
            value[b] = value[b - 1];
        }
    const float barWidth = (p.R - p.L) / static_cast<float>(kBars);
    // Leaves two pixels between neighbouring bars.
    const float half = (barWidth - 2.f) * 0.5f;
    cairo_t* cr = g.GetDrawContext();
    Clip(g, p);
    for (size_t b = 0; b <= kBars; ++b)
    {
        if (!used[b]) continue;
        const float x = p.L + static_cast<float>(b) * barWidth;
        const float top = LevelY(value[b], freq[b]);
        if (fill)
        {
            cairo_rectangle(cr, x - half, top, 2.f * half, p.B - top);
            SetVerticalGradient(cr, p.T, IColor(229, color.R, color.G, color.B), p.B,
                                IColor(25, color.R, color.G, color.B));
            cairo_fill(cr);
        }
        DrawHorizontalLine(g, color, top, x - half, x + half, 1.f);
    }
    Unclip(g);
}

float IVSpectrumControlKr::EqCurveY(int column) const
{
    // A column outside the buffer gives the bottom of the plot. Values beyond the visible dB range
    // are not limited here; DrawEqCurve clips them.
    if (column < 0 || column >= static_cast<int>(mEqColumn.size())) return mPlotRect.B;
    return mPlotRect.B -
           (mEqColumn[static_cast<size_t>(column)] - mEqVisMin) / mEqVisSpan * (mPlotRect.B - mPlotRect.T);
}

void IVSpectrumControlKr::DrawEqCurve(IGraphics& g)
{
    const int w = static_cast<int>(mEqColumn.size());
    if (w <= 0 || !mEqResponse) return;
    const float rate = mAnalysis.Rate();
    // The opening call takes the equalisers' newest designs for the whole curve.
    mEqResponse(-1.f, rate, mSignalMode);
    for (int c = 0; c < w; ++c)
    {
        // Walks the columns back to frequencies on the log scale. The curve is evaluated again on
        // every draw, one call per pixel column, so the cost of the response function matters
        // here. Its result is placed directly on the dB scale.
        const float f = std::pow(10.f, static_cast<float>(c) / static_cast<float>(w) * mLogVisSpan + mLogVisMin);
        mEqColumn[static_cast<size_t>(c)] = mEqResponse(f, rate, mSignalMode);
    }
    const IRECT& p = mPlotRect;
    cairo_t* cr = g.GetDrawContext();
    Clip(g, p);
    for (int c = 0; c < w; ++c)
    {
        if (c == 0)
            cairo_move_to(cr, p.L, EqCurveY(0));
        else
            cairo_line_to(cr, p.L + static_cast<float>(c), EqCurveY(c));
    }
    SetColor(cr, mEqColor, &mBlend);
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, 10.0);
    cairo_stroke(cr);
    Unclip(g);
}

void IVSpectrumControlKr::DrawReadout(IGraphics& g)
{
    const IRECT& p = mPlotRect;
    // Only the text is held inside the plot. The numbers come from the raw mouse position, so they
    // keep changing when a drag leaves the plot.
    const float xl = std::clamp(mMouseX, p.L + 12.f, p.R - 12.f);
    const float yl = std::clamp(mMouseY, p.T + 6.f, p.B - 6.f);
    char text[32];
    Clip(g, p);
    std::snprintf(text, sizeof text, "%.f", static_cast<double>(FreqUnder(mMouseX)));
    DrawReadoutText(g, LabelText(EVAlign::Middle, &mStyle.Color(kHL)), text,
                    IRECT(xl - 12.f, p.B - 12.f, xl + 12.f, p.B));
    std::snprintf(text, sizeof text, "%.f", static_cast<double>(LevelUnder(mMouseY)));
    DrawReadoutText(g, LabelText(EVAlign::Bottom, &mStyle.Color(kHL)), text,
                    IRECT(mMagAxisRect.L, yl - 6.f, mMagAxisRect.L + 18.f, yl + 6.f));
    if (mShowEQ)
    {
        const float eq = (p.B - mMouseY) / (p.B - p.T) * mEqVisSpan + mEqVisMin;
        std::snprintf(text, sizeof text, "%.f", static_cast<double>(eq));
        DrawReadoutText(g, LabelText(EVAlign::Bottom, &mEqColor), text,
                        IRECT(p.R - 12.f, yl - 6.f, p.R - 6.f, yl + 6.f));
    }
    Unclip(g);
}

// ---- Mouse ------------------------------------------------------------------------------------------------------

void IVSpectrumControlKr::OnMouseOver(float x, float y, const IMouseMod& mod)
{
    DisplayControl::OnMouseOver(x, y, mod);
    // These flags choose the strip that presses, drags and wheel turns act on. The handlers read
    // them instead of testing the position again, which lets a drag that began on a strip go on
    // controlling it after leaving its rectangle.
    mOverMagAxis = mMagAxisRect.Contains(x, y);
    mOverFreqAxis = mFreqAxisRect.Contains(x, y);
    mOverEqAxis = mShowEQ && mEqAxisRect.Contains(x, y);
    Redraw();
}

void IVSpectrumControlKr::OnMouseOut()
{
    DisplayControl::OnMouseOut();
    mOverMagAxis = mOverFreqAxis = mOverEqAxis = mShowReadout = false;
    Redraw();
}

void IVSpectrumControlKr::OnMouseDown(float x, float y, const IMouseMod& mod)
{
    // The position is stored before the readout is switched on, since DrawReadout takes its
    // numbers from it.
    mMouseX = x;
    mMouseY = y;
    if (mod.C) OnMouseDblClick(x, y, mod);
    if (!mOverMagAxis && !mOverFreqAxis && !mOverEqAxis) mShowReadout = true;
    Redraw();
}

void IVSpectrumControlKr::OnMouseDblClick(float, float, const IMouseMod&)
{
    // Resets only the strip under the mouse. Zoom 100 with offset 0 shows the full range; the
    // equaliser has no offset to reset. Away from the strips nothing happens.
    if (mOverFreqAxis)
    {
        SetValueClamped(kMaxPercent, kValZoomFreq);
        SetValueClamped(0.f, kValOffsetFreq);
        SetDirty(true);
    }
    if (mOverMagAxis)
    {
        SetValueClamped(kMaxPercent, kValZoomMag);
        SetValueClamped(0.f, kValOffsetMag);
        SetDirty(true);
    }
    if (mShowEQ && mOverEqAxis)
    {
        SetValueClamped(kMaxPercent, kValZoomEq);
        SetDirty(true);
    }
}

void IVSpectrumControlKr::OnMouseUp(float, float, const IMouseMod&)
{
    mShowReadout = false;
    Redraw();
}

// The offset half of the inverse of UpdateMagWindow: in a range of -120 to 0, a window of -66 to 0
// gives 0 and one of -120 to -54 gives 100. The full range gives 0, as there is no room to shift.
float IVSpectrumControlKr::MagPercent(float lo, float hi) const
{
    const float f = mMagMax - mMagMin;
    if (std::fabs(f - (hi - lo)) < 1e-6f) return 0.f;
    return (1.f - (lo - mMagMin) / (f - (hi - lo))) * 100.f;
}

void IVSpectrumControlKr::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
    mMouseX = x;
    mMouseY = y;
    const IRECT& p = mPlotRect;
    const float fine = mod.S ? 0.1f : 1.f;
    if (mOverFreqAxis)
    {
        const float fp = FreqUnder(x);
        const float z = GetParamValue(kValZoomFreq);
        // The zoom change is proportional to the present zoom: ten pixels at zoom 50 change it by
        // 5, at zoom 10 by 1. With mod.S set, both zooming and shifting run at a tenth.
        const float dZ = z * dY / 100.f * fine;
        const float dx = dX * fine;
        const float dL = dx / (p.R - p.L) * mLogVisSpan;
        // oA is the offset of the visible window and oB that of the window moved by the mouse
        // distance, so their difference is this step in percent. Dragging right moves the window
        // to lower frequencies and the picture follows the mouse.
        float oA = 0.f, oB = 0.f;
        FreqWindowToPercent(std::pow(10.f, mLogVisMin), std::pow(10.f, mLogVisMax), mFreqMin, mFreqMax, &oA, nullptr);
        FreqWindowToPercent(std::pow(10.f, mLogVisMin - dL), std::pow(10.f, mLogVisMax - dL), mFreqMin, mFreqMax, &oB,
                            nullptr);
        // Inside the strip a drag only shifts the window. Once the mouse is outside, vertical
        // movement zooms about the frequency under it, and sideways movement adds a shift only
        // when it outweighs the zoom change.
        if (mFreqAxisRect.Contains(x, y))
            SetValueClamped(GetParamValue(kValOffsetFreq) - (oA - oB), kValOffsetFreq);
        else
        {
            const float pan = std::fabs(dx) > std::fabs(dZ) ? (oA - oB) * 2.f : 0.f;
            SetValueClamped(ZoomFreqAbout(fp, z, std::clamp(z + dZ, kMinZoomPercent, kMaxPercent)) - pan,
                            kValOffsetFreq);
            SetValueClamped(z + dZ, kValZoomFreq);
        }
        SetDirty(true);
    }
    if (mOverMagAxis)
    {
        const float lp = LevelUnder(y);
        const float z = GetParamValue(kValZoomMag);
        // The axes swap roles for magnitude: vertical movement shifts and horizontal movement
        // zooms. Moving right, away from this strip, lowers the percentage and narrows the window;
        // at zoom 40, ten pixels lead to 36.
        const float dZ = z * dX / 100.f * fine;
        const float dy = dY * fine;
        const float dD = dy / (p.B - p.T) * mMagVisSpan;
        const float pA = MagPercent(mMagVisMin, mMagVisMax), pB = MagPercent(mMagVisMin - dD, mMagVisMax - dD);
        // pB belongs to a window moved down by dD, so adding pA - pB moves it up instead. Dragging
        // down therefore shows higher levels, and the trace goes down with the mouse.
        if (mMagAxisRect.Contains(x, y))
            SetValueClamped(GetParamValue(kValOffsetMag) + (pA - pB), kValOffsetMag);
        else
        {
            const float pan = std::fabs(dy) > std::fabs(dZ) ? (pB - pA) * 2.f : 0.f;
            SetValueClamped(ZoomMagAbout(lp, z, std::clamp(z - dZ, kMinZoomPercent, kMaxPercent)) - pan, kValOffsetMag);
            SetValueClamped(z - dZ, kValZoomMag);
        }
        SetDirty(true);
    }
    if (mShowEQ && mOverEqAxis)
    {
        const float z = GetParamValue(kValZoomEq);
        // The equaliser strip only zooms, and only while the mouse is outside it. It sits on the
        // right, so the sign is opposite to the magnitude strip: moving left, away from it,
        // narrows the window.
        if (!mEqAxisRect.Contains(x, y)) SetValueClamped(z + z * dX / 100.f * fine, kValZoomEq);
        SetDirty(true);
    }
    Redraw();
}

// Both ends are excluded. At zoom 100 a delta of 1 leads to 99 and passes, while -1 leads to 101
// and is refused, so the wheel can still move back from the end.
bool IVSpectrumControlKr::ZoomStepInside(float zoom, float delta) const
{
    const float next = zoom - delta;
    return next > kMinParamPercent && next < kMaxPercent;
}

void IVSpectrumControlKr::OnMouseWheel(float x, float y, const IMouseMod& mod, float delta)
{
    // A positive delta lowers the percentage and so narrows the window: 1 takes zoom 50 to 46.
    // mod.C makes the step ten times larger, mod.S ten times smaller, and mod.C wins when both are
    // set.
    const float w = delta * 4.f * (mod.C ? 10.f : (mod.S ? 0.1f : 1.f));
    if (mOverFreqAxis)
    {
        const float z = GetParamValue(kValZoomFreq);
        if (ZoomStepInside(z, delta))
        {
            // The offset is worked out from the zoom before this step, with the frequency under
            // the mouse as the fixed point, and then both values are set.
            SetValueClamped(ZoomFreqAbout(FreqUnder(x), z, std::clamp(z - w, kMinZoomPercent, kMaxPercent)),
                            kValOffsetFreq);
            SetValueClamped(z - w, kValZoomFreq);
            SetDirty(true);
        }
    }
    if (mOverMagAxis)
    {
        const float z = GetParamValue(kValZoomMag);
        if (ZoomStepInside(z, delta))
        {
            SetValueClamped(ZoomMagAbout(LevelUnder(y), z, std::clamp(z - w, kMinZoomPercent, kMaxPercent)),
                            kValOffsetMag);
            SetValueClamped(z - w, kValZoomMag);
            SetDirty(true);
        }
    }
    // No offset goes with this step, because UpdateEqWindow keeps the equaliser window centred at
    // any zoom.
    if (mShowEQ && mOverEqAxis)
    {
        const float z = GetParamValue(kValZoomEq);
        if (ZoomStepInside(z, delta))
        {
            SetValueClamped(z - w, kValZoomEq);
            SetDirty(true);
        }
    }
}
