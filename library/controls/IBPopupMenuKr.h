// Selectors of an enumerated parameter that open its value list as a menu: a bitmap one, the routing slot's (Shift
// sends a command instead), and a text one.
#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IControl.h"
#include "library/controls/ControlSupport.h"

// new entry = current entry - wheel delta, kept within 0..1 of the list that starts at 0.
double PopupWheelValue(const IParam& param, double normalized, float d);

class IBPopupMenuKr : public IControl, public IBitmapBase
{
public:
    IBPopupMenuKr(int x, int y, int paramIdx, const IBitmap& bitmap, bool wheel, IActionFunction action = nullptr,
                  bool hidden = false, bool hoverFrames = false);

    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;
    void OnMouseOver(float x, float y, const IMouseMod& mod) override;
    void OnMouseOut() override;
    void Draw(IGraphics& g) override;

protected:
    bool mWheel, mHidden, mHoverFrames;
    bool mHover = false;
};

class IBPopupMenuPellanRoutingKr : public IBPopupMenuKr, public PressModifiers
{
public:
    IBPopupMenuPellanRoutingKr(int x, int y, int paramIdx, int actionTag, const IBitmap& bitmap)
        : IBPopupMenuKr(x, y, paramIdx, bitmap, false), mActionTag(actionTag)
    {
    }
    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseUp(float, float, const IMouseMod&) override { ClearPressModifiers(); }

private:
    int mActionTag;
};

class IVPopupMenuKr : public IControl
{
public:
    IVPopupMenuKr(const IRECT& bounds, int paramIdx, const IText& text, bool wheel, bool showValue)
        : IControl(bounds, paramIdx), mWheel(wheel), mShowValue(showValue)
    {
        mText = text;
        mDblAsSingleClick = true;
    }
    void OnMouseDown(float, float, const IMouseMod&) override { PromptUserInput(0); }
    void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;
    void Draw(IGraphics& g) override;

private:
    bool mWheel, mShowValue;
};
