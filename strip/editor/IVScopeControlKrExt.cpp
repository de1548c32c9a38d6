// The oscilloscope's intake, time window, drawing and mouse.
#include "strip/editor/IVScopeControlKrExt.h"

#include "framework/graphics/IGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Collects sample points into a repeating sweep and draws a zoomable part of it. OnMsgFromDelegate
// writes points at mWritePos and, on wrapping, copies the finished sweep to mHistoryPrev, so
// DrawTrace can show the old sweep to the right of the write position. SetTimeBase derives the
// sweep's length and duration, and UpdateTimeWindow turns the zoom and offset percentages into a
// visible stretch in milliseconds. The mouse handlers change just the parameter values;
// SyncFromParams brings those into the members at the start of the next draw.
constexpr float kEpsilon = 1e-5f;
constexpr float kMinZoomPercent = 0.1f;
constexpr float kMaxPercent = 100.f;
const IColor kStripHighlight(128, 220, 220, 220);

// Millisecond grid step, as a fraction of the sweep, for the visible share of the sweep (percent).
struct GridStep
{
    float zoomBelow;
    float step;
};
// The first row whose bound exceeds the zoom is taken, so the bounds must rise. At 10 percent the
// 12.5 row gives a step of 0.0125 of the sweep, about 8 lines across the visible tenth.
constexpr GridStep kMsGridSteps[] = {{0.1953125f, 0.0001953125f},
                                     {0.390625f, 0.000390625f},
                                     {0.78127f, 0.00078127f},
                                     {1.5625f, 0.0015625f},
                                     {3.125f, 0.003125f},
                                     {6.25f, 0.00625f},
                                     {12.5f, 0.0125f},
                                     {25.f, 0.025f},
                                     {50.f, 0.05f}};
constexpr float kMsGridStepOtherwise = 0.1f;
constexpr int kMaxTimeScale = 15;
constexpr float kTimeScaleMenuClearance = 36.f;

// The value of largest magnitude with its sign; the earlier one on a tie.
float PeakOf(const float* v, int n)
{
    float best = 0.f;
    for (int i = 0; i < n; ++i)
        if (std::fabs(v[i]) > std::fabs(best)) best = v[i];
    return best;
}
} // namespace

IVScopeControlKrExt::IVScopeControlKrExt(const IRECT& bounds, int offsetTimeParam, int zoomTimeParam, int zoomMagParam,
                                         const char* label, const IVStyle& style, bool showGrid, bool drawBackground,
                                         float rate)
    : DisplayControl(bounds, {offsetTimeParam, zoomTimeParam, zoomMagParam}, label, style, drawBackground),
      mRecord(std::make_unique<ScopeFrame>()), mHistory(std::make_unique<History>()),
      mHistoryPrev(std::make_unique<History>()), mRate(rate), mShowGrid(showGrid)
{
    // A count of -1 makes the storing loop run zero times until a real frame has been copied in.
    mRecord->pointCount = -1;
    mRecord->sweepSamples = -1;
    mTraceColor.fill(IColor(255, 0, 0, 0));
    mTraceColorOld.fill(IColor(127, 0, 0, 0));
    mPlotRect = bounds.GetPadded(-mPadding);
}

float IVScopeControlKrExt::HistoryValue(int channel, int index, bool previous) const
{
    if (channel < 0 || channel >= kChannels || index < 0 || index >= kHistoryPoints) return 0.f;
    return (previous ? *mHistoryPrev : *mHistory)[static_cast<size_t>(channel)][static_cast<size_t>(index)];
}

void IVScopeControlKrExt::SetSampleRate(float rate)
{
    // Written as a negation so that NaN is turned away along with zero and negative rates.
    if (!(rate > 0.f) || rate == mRate) return;
    mRate = rate;
    // Times in milliseconds depend on the rate, so a time base already set is worked out again.
    if (mPointsPerSweep > 0) SetTimeBase(mPointsPerSweep, mDecimation);
    Redraw();
}

void IVScopeControlKrExt::SetTimeBase(int pointsPerSweep, float decimation)
{
    mPointsPerSweep = pointsPerSweep;
    mDecimation = decimation;
    // Short sweeps are stretched to mMinVisibleSpan, and the next line holds the length within the
    // history arrays.
    const float ms = std::max(mMinVisibleSpan, static_cast<float>(pointsPerSweep) / mRate * 1000.f);
    mSweepLength = std::clamp(static_cast<int>(ms / 1000.f * mRate), 1, kHistoryPoints);
    // Each stored point stands for mDecimation samples: 4800 points at decimation 2 and 48000 Hz
    // last 200 ms.
    mTimeEnd = static_cast<float>(mSweepLength) * mDecimation / mRate * 1000.f;
    mTimeSpan = mTimeEnd - mTimeStart;
    // Must come last, since it reads the mTimeSpan just set.
    UpdateTimeWindow();
}

void IVScopeControlKrExt::OnMsgFromDelegate(int msgTag, int dataSize, const void* data)
{
    if (IsDisabled() || msgTag != 0) return;
    if (dataSize >= static_cast<int>(sizeof(ScopeFrame)) && data) std::memcpy(mRecord.get(), data, sizeof(ScopeFrame));
    const ScopeFrame& r = *mRecord;
    // A frame carrying a write position just moves the cursor: its points are not stored and no
    // redraw is requested.
    if (r.writePosition != -1)
    {
        mWritePos = std::clamp(r.writePosition, 0, mSweepLength - 1);
        return;
    }
    if (r.decimation == -1.f) return;
    const int n = std::min(r.pointCount, kRecordPoints);
    const int sweep = std::min(r.sweepSamples, kHistoryPoints);
    // The write position is kept here; if the new sweep is shorter, the test in the loop wraps it.
    if (sweep != mPointsPerSweep || r.decimation != mDecimation) SetTimeBase(std::max(sweep, 0), r.decimation);
    for (int p = 0; p < n; ++p)
    {
        // Tested before storing, so a full sweep stays the current one until the next point
        // arrives. The copy must precede that point, which overwrites the start of the old sweep.
        if (mWritePos > mSweepLength - 1)
        {
            mWritePos = 0;
            *mHistoryPrev = *mHistory;
        }
        for (int c = 0; c < kChannels; ++c)
            (*mHistory)[static_cast<size_t>(c)][static_cast<size_t>(mWritePos)] = r.points[c][p];
        ++mWritePos;
    }
    Redraw();
}

// The offset is a percentage of the hidden time, so 0 and 100 place the window exactly at the two
// ends. Of 200 ms, zoom 25 shows 50 ms; offset 50 then skips half of the other 150, and the window
// runs from 75 to 125 ms past mTimeStart.
void IVScopeControlKrExt::UpdateTimeWindow()
{
    // Keeps the zoom from asking for less than 1 ms: for a 200 ms sweep the least is 0.5 percent.
    mZoomTime = std::max(mZoomTime, 100.f / mTimeSpan);
    const float span = std::min(std::max(mZoomTime * mTimeSpan / 100.f, mMinVisibleSpan), mTimeSpan);
    mVisibleStart = mOffsetTime / 100.f * (mTimeSpan - span) + mTimeStart;
    mVisibleEnd = mVisibleStart + span;
    mVisibleSpan = mVisibleEnd - mVisibleStart;
}

// Returns the offset percentage that keeps time t in place while the zoom changes, by scaling the
// window about t. Take a 101 ms sweep starting at 0 and fully visible: going from zoom 100 to 50
// about its right edge gives spans of 101 and 51 ms, a window from 50 to 101, and offset 100. The
// result can leave 0..100; the callers clamp it when they set the parameter.
float IVScopeControlKrExt::ZoomTimeAbout(float t, float zoomOld, float zoomNew) const
{
    const float s = mTimeEnd - mTimeStart;
    const float spanOld = std::clamp((s - 1.f) * zoomOld / 100.f + 1.f, 1.f, std::max(1.f, s));
    const float spanNew = std::clamp((s - 1.f) * zoomNew / 100.f + 1.f, 1.f, std::max(1.f, s));
    const float r = spanNew / spanOld;
    const float start = (mVisibleStart - t) * r + t;
    const float end = (mVisibleEnd - t) * r + t;
    const float d = s - (end - start);
    // With the whole sweep visible there is nothing to scroll, and the division below would be by
    // nearly zero.
    if (std::fabs(d) < 1e-6f) return 0.f;
    return (start - mTimeStart) / d * 100.f;
}

// The window is recomputed when the zoom or offset has moved by more than kEpsilon; the magnitude
// zoom does not affect it.
void IVScopeControlKrExt::SyncFromParams()
{
    const float z = GetParamValue(kValZoomTime), o = GetParamValue(kValOffsetTime);
    if (std::fabs(mZoomTime - z) > kEpsilon || std::fabs(mOffsetTime - o) > kEpsilon)
    {
        mZoomTime = std::max(100.f / mTimeSpan, z);
        mOffsetTime = o;
        UpdateTimeWindow();
    }
    const float m = GetParamValue(kValZoomMag);
    if (std::fabs(mZoomMag - m) > kEpsilon) mZoomMag = m;
}

void IVScopeControlKrExt::OnResize()
{
    DisplayControl::OnResize();
    mPlotRect = mWidgetBounds.GetPadded(-mPadding);
    float w = 0.f, h = 0.f;
    if (IGraphics* g = GetUI())
    {
        // The size of a sample label sets the width of the magnitude strip and the height of the
        // time axis. Without a graphics context both stay 0; OnAttached runs this method again.
        const IRECT m = g->MeasureText(mStyle.labelText, "-99", mPlotRect);
        w = m.W();
        h = m.H();
    }
    const IRECT& p = mPlotRect;
    mTimeAxisRect = IRECT(p.L, p.B - h, p.R, p.B);
    mMagStripRect = IRECT(p.L, p.T, p.L + w, p.B);
    // Ends above the time axis, so the lower left corner answers as time axis, while the strip
    // above is highlighted over its full height.
    mMagAxisRect = IRECT(p.L, p.T, p.L + w, p.B - h);
    Redraw();
}

// Positions are fractions of the whole sweep, not of the visible window; DrawTimeGrid converts
// them. Scale 0 labels milliseconds, and scales 1 to 15 cut the sweep into one part more than
// their number: scale 3 puts marks 1, 2 and 3 at 0.25, 0.5 and 0.75.
std::vector<IVScopeControlKrExt::GridMark> IVScopeControlKrExt::TimeGridMarks() const
{
    std::vector<GridMark> marks;
    char text[32];
    if (mTimeScale == 0)
    {
        float step = kMsGridStepOtherwise;
        for (const GridStep& s : kMsGridSteps)
            if (mZoomTime < s.zoomBelow)
            {
                step = s.step;
                break;
            }
        for (float f = step; f < 1.f; f += step)
        {
            // Rounds to the nearest tenth of a millisecond before printing.
            std::snprintf(text, sizeof text, "%.1f", std::floor(f * mTimeSpan * 10.f + 0.5f) / 10.f);
            marks.push_back({f, text});
        }
    }
    else if (mTimeScale >= 1 && mTimeScale <= kMaxTimeScale)
    {
        const float step = 1.f / static_cast<float>(mTimeScale + 1);
        int i = 1;
        for (float f = step; f < 1.f; f += step, ++i)
        {
            std::snprintf(text, sizeof text, "%.0f", static_cast<double>(i));
            marks.push_back({f, text});
        }
    }
    return marks;
}

// Pass 0 draws the lines, pass 1 the highlight of the axis under the mouse, and pass 2 the labels,
// so that the traces can go between lines and labels.
void IVScopeControlKrExt::DrawTimeGrid(IGraphics& g, int pass)
{
    const IRECT& p = mPlotRect;
    Clip(g, p);
    if (pass == 1)
    {
        if (mOverMagAxis) g.FillRect(kStripHighlight, mMagStripRect, &mBlend);
        if (mOverTimeAxis) g.FillRect(kStripHighlight, mTimeAxisRect, &mBlend);
        Unclip(g);
        return;
    }
    const float tSweep = static_cast<float>(mSweepLength) * mDecimation / mRate * 1000.f;
    const float s0 = mVisibleStart / tSweep;
    // For a window from 75 to 125 ms in a 200 ms sweep, s0 is 0.375 and k is 4, so the mark at 0.5
    // lands in the middle, at z 0.5.
    const float k = 1.f / (mVisibleEnd / tSweep - s0);
    const IText label = LabelText(EVAlign::Middle, mOverTimeAxis ? &mStyle.Color(kHL) : nullptr);
    // Labels keep clear of the time-scale menu in the plot's lower right corner.
    const IRECT labelArea(p.L, p.T, p.R - kTimeScaleMenuClearance, p.B);
    for (const GridMark& mark : TimeGridMarks())
    {
        const float z = (mark.fraction - s0) * k;
        if (!(z > 0.f && z < 1.f)) continue;
        const float x = p.L + static_cast<float>(static_cast<int>(z * (p.R - p.L)));
        if (pass == 0)
            g.DrawLine(mStyle.Color(kFG), x, p.T, x, p.B, mStyle.frameThickness);
        else
            DrawGridLabel(g, label, mark.label.c_str(), IRECT(x - 6.f, p.B - 12.f, x + 6.f, p.B), labelArea);
    }
    Unclip(g);
}

void IVScopeControlKrExt::DrawTrace(IGraphics& g, int c)
{
    const IRECT& p = mPlotRect;
    const int width = static_cast<int>(p.R - p.L);
    const int visible = static_cast<int>(static_cast<float>(mSweepLength) * mZoomTime / 100.f);
    if (width <= 0 || visible <= 0) return;
    const int maxStart = std::clamp(mSweepLength - visible, 0, mSweepLength);
    // As in UpdateTimeWindow, the offset is a share of the hidden part, here counted in points.
    const int first = static_cast<int>(static_cast<float>(maxStart) * mOffsetTime / 100.f);
    // Limits the work on long sweeps: 4800 points on 400 units give 12 per column and a stride of
    // 2. Below 10 points per column each point is used, and PeakOf keeps the peaks when points are
    // merged.
    const int stride = std::max(1, (visible / width) / 5);
    const float xStep = (p.R - p.L) / static_cast<float>(visible);
    // The zoom is the share of full scale shown, so 50 doubles the height; at 100 a value of 1
    // reaches the upper edge.
    const float h = p.B - p.T, centre = 0.5f * (p.T + p.B), gain = 100.f / mZoomMag;
    const auto& now = (*mHistory)[static_cast<size_t>(c)];
    const auto& old = (*mHistoryPrev)[static_cast<size_t>(c)];
    // The segments form one polyline per run of a colour (the current sweep up to the write position, the previous
    // one after it), stroked once per run.
    cairo_t* cr = g.GetDrawContext();
    Clip(g, p);
    cairo_set_line_width(cr, 1.0);
    // Several segments to a pixel column make the trace an area: drawn without smoothing it costs a fraction.
    if (visible > width) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Bevelled corners look like the separate segments they stand for, and spare the stroker its miters.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
    float px = p.L, pv = now[static_cast<size_t>(std::min(first, kHistoryPoints - 1))] * h / 2.f * gain;
    int runColour = -1; // 0 current, 1 previous
    const auto endRun = [&]
    {
        // Nothing has been laid before the first run. The stroke also clears the path for the next
        // one.
        if (runColour < 0) return;
        SetColor(cr, runColour ? mTraceColorOld[static_cast<size_t>(c)] : mTraceColor[static_cast<size_t>(c)], &mBlend);
        cairo_stroke(cr);
    };
    for (int i = stride; i < visible; i += stride)
    {
        const int from = first + i - stride;
        // Ends the trace before a segment could read past the history arrays.
        if (from + stride > kHistoryPoints) break;
        // Points after the write position still belong to the previous sweep. The first point of a
        // segment decides for the whole segment.
        const int colour = from > mWritePos ? 1 : 0;
        const float v = PeakOf((colour ? old : now).data() + from, stride) * h / 2.f * gain;
        const float x = p.L + static_cast<float>(i) * xStep;
        if (colour != runColour)
        {
            endRun();
            runColour = colour;
            // The new run starts where the last one ended, so the trace has no gap at the change
            // of colour.
            cairo_move_to(cr, px, centre - pv);
        }
        cairo_line_to(cr, x, centre - v);
        px = x;
        pv = v;
    }
    endRun();
    Unclip(g);
}

// Repeats DrawTrace's computation of the first and visible points; the two must agree, or the
// cursor drifts away from the change of colour. Outside the window the clip hides it.
void IVScopeControlKrExt::DrawWriteCursor(IGraphics& g)
{
    const IRECT& p = mPlotRect;
    const int visible = static_cast<int>(static_cast<float>(mSweepLength) * mZoomTime / 100.f);
    if (visible <= 0) return;
    const int maxStart = std::clamp(mSweepLength - visible, 0, mSweepLength);
    const int first = static_cast<int>(static_cast<float>(maxStart) * mOffsetTime / 100.f);
    const float x = p.L + static_cast<float>(mWritePos - first) * (p.R - p.L) / static_cast<float>(visible);
    Clip(g, p);
    g.DrawLine(mTraceColor[0], x, p.B, x, p.T, 1.f);
    Unclip(g);
}

void IVScopeControlKrExt::DrawWidget(IGraphics& g)
{
    // Must come first, because the grid, traces and cursor read the members it updates.
    SyncFromParams();
    if (mShowGrid) DrawTimeGrid(g, 0);
    for (int c = 0; c < kChannels; ++c)
        if (mShowTrace[static_cast<size_t>(c)]) DrawTrace(g, c);
    DrawWriteCursor(g);
    if (mShowGrid)
    {
        DrawTimeGrid(g, 1);
        DrawTimeGrid(g, 2);
    }
}

// ---- Mouse ------------------------------------------------------------------------------------------------------

float IVScopeControlKrExt::TimeUnder(float x) const
{
    return (x - mPlotRect.L) / (mPlotRect.R - mPlotRect.L) * mVisibleSpan + mVisibleStart;
}

// The inverse of the offset rule in UpdateTimeWindow: a window from 75 to 125 ms of 200 gives 75 /
// 150, or 50 percent. A window as long as the sweep gives 0.
float IVScopeControlKrExt::PercentOf(float start, float end) const
{
    if (std::fabs(mTimeSpan - (end - start)) < 1e-6f) return 0.f;
    return (start - mTimeStart) / (mTimeSpan - (end - start)) * 100.f;
}

// The flags set here choose what a later click, drag or wheel turn acts on, and they stay as they
// are while a drag leaves the axis.
void IVScopeControlKrExt::OnMouseOver(float x, float y, const IMouseMod& mod)
{
    DisplayControl::OnMouseOver(x, y, mod);
    mOverTimeAxis = mOverMagAxis = mOverPlot = false;
    if (mMagAxisRect.Contains(x, y))
        mOverMagAxis = true;
    else if (mTimeAxisRect.Contains(x, y))
        mOverTimeAxis = true;
    else
        mOverPlot = true;
    Redraw();
}

void IVScopeControlKrExt::OnMouseOut()
{
    DisplayControl::OnMouseOut();
    mOverTimeAxis = mOverMagAxis = mOverPlot = false;
    Redraw();
}

void IVScopeControlKrExt::OnMouseDown(float, float, const IMouseMod& mod)
{
    if (mod.C)
    {
        if (mOverTimeAxis)
        {
            SetValueClamped(kMaxPercent, kValZoomTime);
            SetValueClamped(0.f, kValOffsetTime);
            // SetValueClamped neither redraws nor edits, so one call after both values covers the
            // pair.
            SetDirty(true);
        }
        else if (mOverMagAxis)
        {
            SetValueClamped(kMaxPercent, kValZoomMag);
            SetDirty(true);
        }
    }
    if (!mOverTimeAxis && !mOverMagAxis) mOverPlot = true;
    Redraw();
}

void IVScopeControlKrExt::OnMouseUp(float, float, const IMouseMod&)
{
    mOverPlot = false;
    Redraw();
}

// On an axis just that axis's values go back to their defaults, on the plot the time and magnitude
// values do, and with no flag set nothing is edited.
void IVScopeControlKrExt::OnMouseDblClick(float, float, const IMouseMod&)
{
    if (mOverTimeAxis)
    {
        ResetValueToDefault(kValZoomTime);
        ResetValueToDefault(kValOffsetTime);
    }
    else if (mOverMagAxis)
        ResetValueToDefault(kValZoomMag);
    else if (mOverPlot)
    {
        ResetValueToDefault(kValZoomTime);
        ResetValueToDefault(kValOffsetTime);
        ResetValueToDefault(kValZoomMag);
    }
    else
        return;
    SetDirty(true);
}

void IVScopeControlKrExt::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
    const IRECT& p = mPlotRect;
    if (mOverTimeAxis)
    {
        const float t = TimeUnder(x);
        const float zoom = std::max(100.f / mTimeSpan, GetParamValue(kValZoomTime));
        // Proportional to the present zoom: at 50 percent, 10 units down add 5, which shows more
        // time.
        float dZ = zoom * dY / 100.f;
        if (mod.S)
        {
            dX *= 0.1f;
            dZ *= 0.1f;
        }
        const float dT = dX / (p.R - p.L) * mVisibleSpan;
        const float o1 = PercentOf(mVisibleStart, mVisibleEnd);
        // The difference o1 - o2 is the drag as an offset change. Moving right by 10 ms in a
        // window from 75 to 125 of 200 ms gives 50 - 43.3, so the offset falls by 6.7 and the
        // trace follows the mouse.
        const float o2 = PercentOf(mVisibleStart - dT, mVisibleEnd - dT);
        if (mTimeAxisRect.Contains(x, y))
            SetValueClamped(GetParamValue(kValOffsetTime) - (o1 - o2), kValOffsetTime);
        else
        {
            // Off the axis strip the drag zooms, and pans as well when the sideways movement is
            // the larger one.
            const float pan = std::fabs(dX) > std::fabs(dZ) ? (o1 - o2) * 2.f : 0.f;
            const float newZoom = zoom + dZ;
            // ZoomTimeAbout needs the window that belongs to the old zoom, and mVisibleStart and
            // mVisibleEnd keep it until the next draw.
            SetValueClamped(ZoomTimeAbout(t, zoom, std::clamp(newZoom, kMinZoomPercent, kMaxPercent)) - pan,
                            kValOffsetTime);
            SetValueClamped(newZoom, kValZoomTime);
        }
        SetDirty(true);
    }
    else if (mOverMagAxis)
    {
        // One percent of the present zoom per unit: at 50, 10 units to the right give 45, a taller
        // trace. Inside the axis strip the value is left alone.
        const float d = GetParamValue(kValZoomMag) * dX / 100.f * (mod.S ? 0.1f : 1.f);
        if (!mMagAxisRect.Contains(x, y)) SetValueClamped(GetParamValue(kValZoomMag) - d, kValZoomMag);
        SetDirty(true);
    }
    else
        Redraw();
}

void IVScopeControlKrExt::OnMouseWheel(float x, float, const IMouseMod& mod, float delta)
{
    if (mOverTimeAxis)
    {
        // One wheel step takes a fifth off the present zoom, so 50 becomes 40; C doubles that and
        // S cuts it to a tenth.
        const float w = delta * 20.f * (mod.C ? 2.f : (mod.S ? 0.1f : 1.f));
        const float zoom = std::max(100.f / mTimeSpan, GetParamValue(kValZoomTime));
        const float newZoom = zoom - zoom * w / 100.f;
        SetValueClamped(ZoomTimeAbout(TimeUnder(x), zoom, std::clamp(newZoom, kMinZoomPercent, kMaxPercent)),
                        kValOffsetTime);
        SetValueClamped(newZoom, kValZoomTime);
        SetDirty(true);
    }
    else if (mOverMagAxis)
    {
        // Here the step is a fixed amount, not a share: 4 per wheel step, 40 with C and 0.4 with
        // S.
        const float w = delta * 4.f * (mod.C ? 10.f : (mod.S ? 0.1f : 1.f));
        SetValueClamped(GetParamValue(kValZoomMag) - w, kValZoomMag);
        SetDirty(true);
    }
}
