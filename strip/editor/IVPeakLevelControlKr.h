// The peak-level history: output, input, unity and clip-ceiling rows scrolling one point per record (or filling
// and halving in endless mode) on a dB scale stretched towards 0 dB, with a level readout under a click.
#pragma once

#include "strip/dsp/DisplayRecords.h"
#include "strip/editor/DisplayControl.h"

#include <array>
#include <vector>

// UI thread only.
class IVPeakLevelControlKr : public DisplayControl
{
public:
    static constexpr int kRows = PeakLevelPoint::kValues;
    static constexpr int kScales = 5;

    // Rows of the history; capacity points each, oldest first.
    struct PeakLevelHistory
    {
        size_t capacity = 0;
        std::array<std::vector<float>, kRows> rows;
        size_t endlessPosition = 0;
    };

    IVPeakLevelControlKr(const IRECT& bounds, const char* label, const IVStyle& style, bool drawBackground);

    void OnMsgFromDelegate(int msgTag, int dataSize, const void* data) override;
    void OnResize() override;
    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseUp(float x, float y, const IMouseMod& mod) override;
    void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
    void OnMouseOver(float, float, const IMouseMod&) override {}
    void OnMouseOut() override;

    void ResetHistory();
    // Scale 0..4 (-12, -18, -24, -36, -48 dB at the bottom); another index keeps the bottom.
    void SetScale(int index);
    // Position 0 (lower edge) .. 1 (upper edge) of a level; squared inside the scale, linear outside.
    float MapDbToPosition(float db) const;
    // Grid levels of the present scale: lines (pass 0) or labels (pass 1).
    std::vector<float> GridLevels(int pass) const;

    // Set by the page logic.
    std::array<IColor, kRows> mLineColor;
    std::array<IColor, kRows> mFillColor;
    std::array<bool, kRows> mRowVisible;
    bool mEndless = false;

    const PeakLevelHistory& History() const { return mHistory; }
    float ScaleBottom() const { return mBottom; }
    bool ReadoutVisible() const { return mReadoutVisible; }
    // The readout box and text for the present cursor.
    IRECT ReadoutBox() const;
    float ReadoutLevel() const;

protected:
    void DrawWidget(IGraphics& g) override;

private:
    size_t Decimate();
    void DrawGrid(IGraphics& g, int pass);
    void DrawRow(IGraphics& g, int row, size_t n, bool solidLine, bool hangs);
    void DrawReadout(IGraphics& g);
    float RowY(float value) const;

    PeakLevelPoint mRecord;
    float mInset = 4.f;
    float mBottom = -48.f, mTop = 0.f, mRange = 48.f;
    int mScaleIndex = 4;
    bool mGrid = true;
    bool mReadoutVisible = false;
    IRECT mLabelColumn;
    float mCursorX = 0.f, mCursorY = 0.f;
    bool mMousePressed = false;
    PeakLevelHistory mHistory;
};
