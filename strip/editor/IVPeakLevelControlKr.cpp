// The peak-level history's intake, scale, drawing and readout.
#include "strip/editor/IVPeakLevelControlKr.h"

#include "framework/graphics/IGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Stores five rows of linear peak values and draws them as curves over a decibel grid. OnResize
// gives each row one point per unit of plot width; until then the capacity is 0 and records are
// not stored. OnMsgFromDelegate appends one point per row, either shifting the rows left or, in
// endless mode, filling them and halving them when full. DrawWidget turns the values into heights
// through LevelOf and MapDbToPosition, and ReadoutLevel runs that mapping backwards for the
// cursor.
constexpr size_t kUnityRow = 2;
constexpr float kLabelColumn = 24.f;
// The smallest normal float stands in for zero and negative values, whose logarithm is not finite;
// it gives about -759 dB, far below the scales.
constexpr float kFloor = 1.1754944e-38f;
// 20 / ln 10, from natural logarithm to decibels: 0.5 gives about -6.02 dB.
constexpr float kDbPerLn = 8.685889f;
constexpr float kScaleBottoms[IVPeakLevelControlKr::kScales] = {-12.f, -18.f, -24.f, -36.f, -48.f};
// Grid spacing per scale: start, step, extra step below half the range, label margin above the bottom.
struct GridSpacing
{
    float start, step, extra;
};
constexpr GridSpacing kGrid[IVPeakLevelControlKr::kScales] = {
    {-1.f, -1.f, -2.f}, {-1.f, -1.f, -2.f}, {-2.f, -2.f, -4.f}, {-2.f, -2.f, -4.f}, {-3.f, -3.f, -6.f}};
const IColor kGradientTop(127, 26, 22, 49);
const IColor kReadoutFill(64, 0, 0, 0);
constexpr float kReadoutHalfWidth = 27.f;
constexpr float kReadoutHeight = 18.f;

float LevelOf(float value)
{
    return std::log(value > 0.f ? value : kFloor) * kDbPerLn;
}
} // namespace

IVPeakLevelControlKr::IVPeakLevelControlKr(const IRECT& bounds, const char* label, const IVStyle& style,
                                           bool drawBackground)
    : DisplayControl(bounds, {}, label, style, drawBackground)
{
    mRecord.value2 = 0.f;
    mRecord.ceiling = 0.f;
    mLineColor = {IColor(255, 69, 148, 200), IColor(255, 66, 90, 173), IColor(255, 206, 56, 125),
                  IColor(223, 127, 127, 127), IColor(255, 200, 200, 200)};
    const int fillAlpha[kRows] = {127, 127, 127, 95, 127};
    for (size_t r = 0; r < kRows; ++r)
        mFillColor[r] = IColor(fillAlpha[r], mLineColor[r].R, mLineColor[r].G, mLineColor[r].B);
    mRowVisible.fill(true);
    // Gives PlotRect a value before the first resize; the rows stay empty until OnResize.
    mPlotRect = bounds.GetPadded(-mInset);
}

void IVPeakLevelControlKr::OnMsgFromDelegate(int msgTag, int dataSize, const void* data)
{
    if (IsDisabled() || msgTag != 0) return;
    if (dataSize >= static_cast<int>(sizeof(PeakLevelPoint)) && data) std::memcpy(&mRecord, data, sizeof mRecord);
    // A record with the flag set clears the history, and its levels are not stored.
    if (mRecord.flag != 0)
    {
        ResetHistory();
        return;
    }
    // The order here fixes the row numbers used for colours, visibility and drawing.
    const float values[kRows] = {mRecord.outputPeak, mRecord.inputPeak, mRecord.value2, mRecord.value3,
                                 mRecord.ceiling};
    const size_t cap = mHistory.capacity;
    if (mEndless)
    {
        // With 400 points of room, the 401st record halves the rows to 200 points and goes in at
        // index 200. From then on the older points stand for more records than the new ones. With
        // no capacity Decimate returns 0 and the next test skips the write.
        if (mHistory.endlessPosition >= cap) mHistory.endlessPosition = Decimate();
        if (mHistory.endlessPosition < cap)
        {
            for (size_t r = 0; r < kRows; ++r) mHistory.rows[r][mHistory.endlessPosition] = values[r];
            ++mHistory.endlessPosition;
        }
    }
    else if (cap > 0)
    {
        for (size_t r = 0; r < kRows; ++r)
        {
            auto& row = mHistory.rows[r];
            // The ranges overlap, which memmove allows and memcpy does not.
            if (cap > 1) std::memmove(row.data(), row.data() + 1, sizeof(float) * (cap - 1));
            row[cap - 1] = values[r];
        }
    }
    Redraw();
}

// Merges neighbouring points in pairs, in place: reading at 2j and 2j + 1 never falls behind the
// write at j. The pair 0.5 and 0.8 becomes 0.5 in the unity row, whose dips matter, and 0.8 in the
// others, so no extreme is averaged away. With an odd capacity the last point is dropped.
size_t IVPeakLevelControlKr::Decimate()
{
    const size_t half = mHistory.capacity / 2;
    for (size_t r = 0; r < kRows; ++r)
    {
        auto& row = mHistory.rows[r];
        for (size_t j = 0; j < half; ++j)
            row[j] = r == kUnityRow ? std::min(row[2 * j], row[2 * j + 1]) : std::max(row[2 * j], row[2 * j + 1]);
    }
    return half;
}

// The unity row rests at 1, which is 0 dB at the upper edge; the others rest at 0, far below the
// plot.
void IVPeakLevelControlKr::ResetHistory()
{
    mHistory.endlessPosition = 0;
    for (size_t r = 0; r < kRows; ++r)
        std::fill(mHistory.rows[r].begin(), mHistory.rows[r].end(), r == kUnityRow ? 1.f : 0.f);
    Redraw();
}

void IVPeakLevelControlKr::OnResize()
{
    DisplayControl::OnResize();
    mPlotRect = mWidgetBounds.GetPadded(-mInset);
    mLabelColumn = IRECT(mPlotRect.R - kLabelColumn, mPlotRect.T, mPlotRect.R, mPlotRect.B);
    const size_t cap = static_cast<size_t>(std::max(0.f, mPlotRect.W()));
    // Another width clears the history, while a resize that keeps it leaves the curves alone.
    if (cap != mHistory.capacity)
    {
        mHistory.capacity = cap;
        for (size_t r = 0; r < kRows; ++r) mHistory.rows[r].assign(cap, r == kUnityRow ? 1.f : 0.f);
    }
    Redraw();
}

// An index outside the table keeps the bottom but makes GridLevels return nothing, so the grid
// vanishes. No redraw is requested here.
void IVPeakLevelControlKr::SetScale(int index)
{
    mScaleIndex = index;
    if (index >= 0 && index < kScales) mBottom = kScaleBottoms[index];
    mTop = 0.f;
    mRange = mTop - mBottom;
}

// Squaring gives the loud end more room: on the -48 dB scale, -24 dB is half the range but a
// quarter of the height, and -12 dB lies at 0.5625. Both branches meet at 0 and 1, so a curve
// leaving the scale does not jump.
float IVPeakLevelControlKr::MapDbToPosition(float db) const
{
    const float t = (db - mBottom) / mRange;
    if (db >= mBottom && db <= mTop)
    {
        const float c = std::clamp(t, 0.f, 1.f);
        return c * c;
    }
    return t;
}

float IVPeakLevelControlKr::RowY(float value) const
{
    return mPlotRect.B - MapDbToPosition(LevelOf(value)) * mPlotRect.H();
}

std::vector<float> IVPeakLevelControlKr::GridLevels(int pass) const
{
    std::vector<float> levels;
    if (mScaleIndex < 0 || mScaleIndex >= kScales) return levels;
    const GridSpacing& s = kGrid[mScaleIndex];
    const float limit = pass == 0 ? mBottom : mBottom - s.extra; // labels stop one extra step above the bottom
    for (float level = s.start; level > limit; level += s.step)
    {
        // The extra step is added after the limit test. On the -48 dB scale the lines run -3, -6
        // and so on to -24, then -33, -42 and -51; DrawGrid clamps the last one to the lower edge.
        // The labels, with their limit at -42, end at -42.
        if (level < -0.5f * mRange) level += s.extra;
        levels.push_back(level);
    }
    return levels;
}

void IVPeakLevelControlKr::DrawGrid(IGraphics& g, int pass)
{
    const IRECT& p = mPlotRect;
    Clip(g, p);
    char text[16];
    IText labelText = mStyle.labelText;
    labelText.align = EAlign::Far;
    IRECT lastLabel;
    for (float level : GridLevels(pass))
    {
        const float pos = std::clamp(MapDbToPosition(level), 0.f, 1.f);
        if (pass == 0)
        {
            const float y = p.B - pos * p.H();
            DrawHorizontalLine(g, mStyle.Color(kFG), y, p.L, p.R, mStyle.frameThickness);
        }
        else
        {
            // Centres the 12-unit label box on its grid line.
            const float y = mLabelColumn.B - pos * (mLabelColumn.B - mLabelColumn.T) - 6.f;
            std::snprintf(text, sizeof text, "%.f", static_cast<double>(level));
            // Right-aligned in the column; near the top the stretched scale packs the levels, so a label that
            // would touch the one above it is left out.
            const IRECT box(mLabelColumn.L + 12.f, y, mLabelColumn.L + 24.f, y + 12.f);
            if (lastLabel.HasArea() && y < lastLabel.B) continue;
            const IRECT drawn = DrawGridLabel(g, labelText, text, box, p);
            // A label that was not drawn must not hold back the next one.
            if (drawn.HasArea()) lastLabel = drawn;
        }
    }
    Unclip(g);
}

void IVPeakLevelControlKr::DrawRow(IGraphics& g, int row, size_t n, bool solidLine, bool hangs)
{
    if (n < 2) return;
    const IRECT& p = mPlotRect;
    const auto& v = mHistory.rows[static_cast<size_t>(row)];
    // In endless mode the position can exceed the row size after the plot has become narrower, so
    // the count is bounded by the data.
    n = std::min(n, v.size());
    // The points share the full width: 100 points in 400 units lie 4 units apart.
    const float step = p.W() / static_cast<float>(n);
    cairo_t* cr = g.GetDrawContext();
    auto path = [&]
    {
        cairo_move_to(cr, p.L, RowY(v[0]));
        for (size_t i = 1; i < n; ++i) cairo_line_to(cr, p.L + static_cast<float>(i) * step, RowY(v[i]));
    };
    const IColor& line = mLineColor[static_cast<size_t>(row)];
    const IColor& fillColor = mFillColor[static_cast<size_t>(row)];
    Clip(g, p);
    if (!solidLine)
    {
        path();
        // The closing edge lies one unit outside the plot, where the clip hides it. A hanging row
        // is filled from the top, the others from the bottom, and the fill grows denser away from
        // that edge.
        const float yc = hangs ? p.T - 1.f : p.B + 1.f;
        cairo_line_to(cr, p.R, yc);
        cairo_line_to(cr, p.L, yc);
        cairo_close_path(cr);
        const IColor low(hangs ? 229 : 25, fillColor.R, fillColor.G, fillColor.B);
        const IColor high(hangs ? 25 : 229, fillColor.R, fillColor.G, fillColor.B);
        SetVerticalGradient(cr, p.B, low, p.T, high);
        cairo_fill(cr);
    }
    // cairo_fill has consumed the path, so the outline is laid again without the closing edge.
    path();
    if (solidLine)
        SetColor(cr, line, &mBlend);
    else if (hangs)
        SetVerticalGradient(cr, p.B, kGradientTop, p.T, line);
    else
        SetVerticalGradient(cr, p.B - 0.5f * p.H(), line, p.T, kGradientTop);
    cairo_set_line_width(cr, 1.0);
    cairo_set_miter_limit(cr, 10.0);
    cairo_stroke(cr);
    Unclip(g);
}

// The box sits above the cursor and is pushed back inside the plot. std::clamp needs ordered
// limits, so the plot must be at least 54 units wide and 18 high.
IRECT IVPeakLevelControlKr::ReadoutBox() const
{
    const IRECT& p = mPlotRect;
    const float x = std::clamp(mCursorX, p.L + kReadoutHalfWidth, p.R - kReadoutHalfWidth);
    const float y = std::clamp(mCursorY, p.T + kReadoutHeight, p.B);
    return IRECT(x - kReadoutHalfWidth, y - kReadoutHeight, x + kReadoutHalfWidth, y);
}

// Inverts MapDbToPosition: a quarter of the way up, the root gives 0.5, which is -24 dB on the -48
// dB scale.
float IVPeakLevelControlKr::ReadoutLevel() const
{
    const IRECT& p = mPlotRect;
    float t = (p.B - mCursorY) / (p.B - p.T);
    if (t >= 0.f && t <= 1.f) t = std::sqrt(t);
    return mBottom + (mTop - mBottom) * t;
}

void IVPeakLevelControlKr::DrawReadout(IGraphics& g)
{
    Clip(g, mPlotRect);
    const IRECT box = ReadoutBox();
    g.FillRect(kReadoutFill, box, &mBlend);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dB", static_cast<double>(ReadoutLevel()));
    g.DrawText(LabelText(EVAlign::Middle, &mStyle.Color(kHL)), text, box, &mBlend);
    Unclip(g);
}

void IVPeakLevelControlKr::DrawWidget(IGraphics& g)
{
    if (mGrid) DrawGrid(g, 0);
    const size_t n = mEndless ? mHistory.endlessPosition : mHistory.capacity;
    // Later rows cover earlier ones: output is painted over input, and the ceiling comes last as a
    // plain line without a fill.
    for (int row : {1, 0, 2, 3, 4})
        if (mRowVisible[static_cast<size_t>(row)]) DrawRow(g, row, n, row == 4, row == 2);
    if (mGrid) DrawGrid(g, 1);
    if (mReadoutVisible) DrawReadout(g);
}

void IVPeakLevelControlKr::OnMouseDown(float x, float y, const IMouseMod&)
{
    mCursorX = x;
    mCursorY = y;
    mReadoutVisible = true;
    mMousePressed = true;
    Redraw();
}

void IVPeakLevelControlKr::OnMouseDrag(float x, float y, float, float, const IMouseMod&)
{
    mCursorX = x;
    mCursorY = y;
    // While the button is held, the readout hides outside the plot and returns inside it. After
    // OnMouseOut has cleared the press, a further drag does not bring it back.
    if (mMousePressed) mReadoutVisible = mPlotRect.Contains(x, y);
    Redraw();
}

void IVPeakLevelControlKr::OnMouseUp(float, float, const IMouseMod&)
{
    mReadoutVisible = false;
    mMousePressed = false;
    Redraw();
}

void IVPeakLevelControlKr::OnMouseOut()
{
    DisplayControl::OnMouseOut();
    mReadoutVisible = false;
    mMousePressed = false;
    Redraw();
}
