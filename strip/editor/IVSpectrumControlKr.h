// The spectrum analyser: averaged and peak spectra of input, side chain and output on a logarithmic frequency
// axis, as filled lines or 39 bars with a display tilt, the equalisers' response curve, readouts at the pointer,
// and mouse zoom on three axis strips.
#pragma once

#include "strip/editor/DisplayControl.h"
#include "strip/editor/SpectrumAnalysis.h"

#include <array>
#include <functional>
#include <vector>

// UI thread only. Values 0..4: offset freq, zoom freq, offset mag, zoom mag, zoom EQ (all percent).
class IVSpectrumControlKr : public DisplayControl
{
public:
    static constexpr int kTraces = SpectrumAnalysis::kTraces;
    static constexpr int kBins = SpectrumAnalysis::kSize;
    static constexpr int kBars = 39;
    enum ValIdx
    {
        kValOffsetFreq = 0,
        kValZoomFreq = 1,
        kValOffsetMag = 2,
        kValZoomMag = 3,
        kValZoomEq = 4
    };
    // (frequency Hz, sample rate Hz, signal mode) -> dB. A negative frequency opens a curve: the equalisers' newest
    // designs are taken once, and the following calls read them.
    using EqResponse = std::function<float(float frequency, float rate, int mode)>;

    IVSpectrumControlKr(const IRECT& bounds, const std::array<int, 5>& params, EqResponse eqResponse, const char* label,
                        const IVStyle& style, bool showGrid, bool drawBackground, float rate);

    void SetupBallistics() { mAnalysis.SetupBallistics(mSpeedMs); }

    void OnMsgFromDelegate(int msgTag, int dataSize, const void* data) override;
    void OnResize() override;
    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseUp(float x, float y, const IMouseMod& mod) override;
    void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
    void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
    void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;
    void OnMouseOver(float x, float y, const IMouseMod& mod) override;
    void OnMouseOut() override;

    // Percent conversions of the windows.
    void FreqWindowToPercent(float fLo, float fHi, float fullLo, float fullHi, float* offset, float* zoom) const;
    float ZoomFreqAbout(float f, float zoomOld, float zoomNew) const;
    float ZoomMagAbout(float dB, float zoomOld, float zoomNew) const;

    // Where a level (linear) at a frequency lies on the plot, and a frequency's share of the plot width.
    float LevelY(float value, float frequency) const;
    float FreqPosition(float frequency) const;
    float BinHz() const { return mAnalysis.Rate() * 0.5f / static_cast<float>(kBins - 1); }
    // The equaliser curve's height at a plot column, as drawn.
    float EqCurveY(int column) const;

    // Set by the page logic, followed by a redraw (SetupBallistics after a speed change).
    std::array<IColor, kTraces> mTraceColor;
    std::array<IColor, kTraces> mTraceColorOld;
    IColor mEqColor{255, 176, 96, 0}; // a deep amber: the pale screen would swallow a light one
    std::array<bool, kTraces> mShowTrace{};
    bool mShowEQ = false;
    float mTilt = 0.f; // dB per octave about 1 kHz
    float mSpeedMs = 80.f;
    bool mShowRTMax = true;
    bool mShowBars = false;
    int mSignalMode = 0;

    const SpectrumAnalysis& Analysis() const { return mAnalysis; }
    const IRECT& MagAxisRect() const { return mMagAxisRect; }
    const IRECT& FreqAxisRect() const { return mFreqAxisRect; }
    const IRECT& EqAxisRect() const { return mEqAxisRect; }
    float FreqVisMin() const { return mFreqVisMin; }
    float FreqVisMax() const { return mFreqVisMax; }
    float MagVisMin() const { return mMagVisMin; }
    float MagVisMax() const { return mMagVisMax; }
    float EqVisMin() const { return mEqVisMin; }
    float EqVisMax() const { return mEqVisMax; }
    bool ReadoutShown() const { return mShowReadout; }
    // Grid marks at the present zoom: magnitude lines and labels (dB), frequency labels (Hz).
    std::vector<float> MagLines() const;
    std::vector<float> MagLabels() const;
    std::vector<float> FreqLabels() const;

protected:
    void DrawWidget(IGraphics& g) override;

private:
    void SyncFromParams();
    void UpdateFreqWindow();
    void UpdateMagWindow();
    void UpdateEqWindow();
    void DrawSpectrumGrid(IGraphics& g);
    void DrawSpectrumTrace(IGraphics& g, const float* spectrum, const IColor& color, bool fill);
    void DrawBars(IGraphics& g, const float* spectrum, const IColor& color, bool fill);
    void DrawEqCurve(IGraphics& g);
    void DrawReadout(IGraphics& g);
    float FreqUnder(float x) const;
    float LevelUnder(float y) const;
    float MagPercent(float lo, float hi) const;
    bool ZoomStepInside(float zoom, float delta) const;

    SpectrumAnalysis mAnalysis;
    float mMagMin = -140.f, mMagMax = 0.f, mMagMinSpan = 20.f;
    float mMagVisMin = -140.f, mMagVisMax = 0.f, mMagVisSpan = 140.f;
    float mEqMin = -70.f, mEqMax = 70.f, mEqMinSpan = 20.f;
    float mEqVisMin = -70.f, mEqVisMax = 70.f, mEqVisSpan = 140.f;
    float mFreqMin = 10.f, mFreqMax = 20000.f;
    float mLogMinSpan;
    float mFreqVisMin = 10.f, mFreqVisMax = 20000.f;
    float mLogVisMin, mLogVisMax, mLogVisSpan;
    std::vector<float> mColumnMax, mColumnFreq;
    std::vector<unsigned char> mColumnUsed;
    std::vector<float> mEqColumn; // the curve's dB per column, read once per drawing
    float mPadding = 4.f;
    IRECT mMagAxisRect, mFreqAxisRect, mEqAxisRect;
    bool mOverMagAxis = false, mOverFreqAxis = false, mOverEqAxis = false, mShowReadout = false;
    float mMouseX = 0.f, mMouseY = 0.f;
    bool mShowGrid;
    float mZoomFreq = 100.f, mOffsetFreq = 0.f, mZoomMag = 100.f, mOffsetMag = 0.f, mZoomEQ = 100.f;
    EqResponse mEqResponse;
};
