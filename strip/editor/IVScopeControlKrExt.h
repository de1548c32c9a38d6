// The oscilloscope: sweeps of decimated input, side-chain and output points drawn over the previous sweep, with a
// time grid in milliseconds or in parts of the sweep, and mouse zoom on a time strip and an amplitude strip.
#pragma once

#include "strip/dsp/DisplayRecords.h"
#include "strip/editor/DisplayControl.h"

#include <array>
#include <memory>

// UI thread only. Values 0, 1, 2: offset time (%), zoom time (%), zoom magnitude (%).
class IVScopeControlKrExt : public DisplayControl
{
public:
    static constexpr int kChannels = ScopeFrame::kChannels;
    static constexpr int kHistoryPoints = 44100;
    static constexpr int kRecordPoints = ScopeFrame::kMaxPoints;
    enum ValIdx
    {
        kValOffsetTime = 0,
        kValZoomTime = 1,
        kValZoomMag = 2
    };

    IVScopeControlKrExt(const IRECT& bounds, int offsetTimeParam, int zoomTimeParam, int zoomMagParam,
                        const char* label, const IVStyle& style, bool showGrid, bool drawBackground, float rate);

    // The host's sample rate turns points into milliseconds; a change re-derives the time base.
    void SetSampleRate(float rate);

    void OnMsgFromDelegate(int msgTag, int dataSize, const void* data) override;
    void OnResize() override;
    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseUp(float x, float y, const IMouseMod& mod) override;
    void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
    void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
    void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;
    void OnMouseOver(float x, float y, const IMouseMod& mod) override;
    void OnMouseOut() override;

    // The offset percent that keeps time t (ms) in place when the zoom goes from zoomOld to zoomNew.
    float ZoomTimeAbout(float t, float zoomOld, float zoomNew) const;

    // Set by the page logic, followed by a redraw.
    std::array<IColor, kChannels> mTraceColor;
    std::array<IColor, kChannels> mTraceColorOld;
    std::array<bool, kChannels> mShowTrace{};
    int mTimeScale = 3;

    // Readings for the tests and the page logic.
    int SweepLength() const { return mSweepLength; }
    int WritePos() const { return mWritePos; }
    float TimeEnd() const { return mTimeEnd; }
    float ZoomTime() const { return mZoomTime; }
    float VisibleStart() const { return mVisibleStart; }
    float VisibleEnd() const { return mVisibleEnd; }
    float HistoryValue(int channel, int index, bool previous) const;
    const IRECT& TimeAxisRect() const { return mTimeAxisRect; }
    const IRECT& MagAxisRect() const { return mMagAxisRect; }
    // The grid's divisions at the present zoom: fractions of the sweep and their labels.
    struct GridMark
    {
        float fraction;
        std::string label;
    };
    std::vector<GridMark> TimeGridMarks() const;

protected:
    void DrawWidget(IGraphics& g) override;

private:
    using History = std::array<std::array<float, kHistoryPoints>, kChannels>;

    void SetTimeBase(int pointsPerSweep, float decimation);
    void SyncFromParams();
    void UpdateTimeWindow();
    void DrawTimeGrid(IGraphics& g, int pass);
    void DrawTrace(IGraphics& g, int channel);
    void DrawWriteCursor(IGraphics& g);
    float TimeUnder(float x) const;
    float PercentOf(float start, float end) const;

    std::unique_ptr<ScopeFrame> mRecord;
    std::unique_ptr<History> mHistory;
    std::unique_ptr<History> mHistoryPrev;
    int mPointsPerSweep = -1; // as last received
    int mSweepLength = kHistoryPoints;
    int mWritePos = 0;
    float mRate;
    float mDecimation = 1.f;
    float mTimeStart = 0.f;
    float mTimeEnd = 1000.f;
    float mTimeSpan = 1000.f;
    float mMinVisibleSpan = 1.f;
    float mVisibleStart = 0.f, mVisibleEnd = 1000.f, mVisibleSpan = 1000.f;
    float mPadding = 2.f;
    IRECT mTimeAxisRect, mMagAxisRect, mMagStripRect;
    bool mOverTimeAxis = false, mOverMagAxis = false, mOverPlot = false;
    bool mShowGrid;
    float mZoomTime = 100.f;
    float mOffsetTime = 0.f;
    float mZoomMag = 100.f;
};
