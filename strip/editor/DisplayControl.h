// What the three analysis displays share: their style and label, parameter values read and written in parameter
// units, the drawing shell and a few cairo shapes.
#pragma once

#include "framework/graphics/IControl.h"
#include "strip/editor/DisplayStyle.h"

#include <cairo.h>
#include <initializer_list>
#include <string>

// UI thread only.
class DisplayControl : public IControl
{
public:
    // `params` are bound to values 0, 1, ... in this order.
    DisplayControl(const IRECT& bounds, std::initializer_list<int> params, const char* label, const IVStyle& style,
                   bool drawBackground);

    // The value in parameter units, clamped to the parameter's range in single precision; no redraw, no edit.
    void SetValueClamped(float value, int valIdx);
    void ResetValueToDefault(int valIdx);
    float GetParamValue(int valIdx) const;

    void Draw(IGraphics& g) final;
    void OnResize() override;
    void OnAttached() override { OnResize(); }

    // Where the display draws its plot, set on resize; for the tests and the page logic.
    const IRECT& PlotRect() const { return mPlotRect; }
    const IVStyle& GetStyle() const { return mStyle; }
    const IRECT& GetWidgetBounds() const { return mWidgetBounds; }

protected:
    virtual void DrawWidget(IGraphics& g) = 0;
    // Redraw only.
    void Redraw() { SetDirty(false); }

    // Shapes in editor units on the graphics' cairo context; Clip/Unclip bracket a clipped stretch.
    static void Clip(IGraphics& g, const IRECT& r);
    static void Unclip(IGraphics& g);
    static void SetColor(cairo_t* cr, const IColor& c, const IBlend* blend = nullptr);
    // A vertical gradient from (x, y0) with `c0` to (x, y1) with `c1`.
    static void SetVerticalGradient(cairo_t* cr, float y0, const IColor& c0, float y1, const IColor& c1);
    static void DrawVerticalLine(IGraphics& g, const IColor& c, const IRECT& r, float z, float thickness);
    static void DrawHorizontalLine(IGraphics& g, const IColor& c, float y, float x0, float x1, float thickness);
    IText LabelText(EVAlign valign, const IColor* color = nullptr) const;
    // A grid label in its box, drawn only when the whole text lies inside `area`, so that none is shown cut off;
    // returns the rectangle the text takes (empty when not drawn).
    IRECT DrawGridLabel(IGraphics& g, const IText& text, const char* str, const IRECT& box, const IRECT& area) const;
    // A readout in its box on a plate of the display's background colour, so that the grid labels under it do not
    // show through.
    void DrawReadoutText(IGraphics& g, const IText& text, const char* str, const IRECT& box) const;

    IVStyle mStyle;
    std::string mLabel;
    bool mDrawBackground;
    IRECT mWidgetBounds;
    IRECT mPlotRect;
};
