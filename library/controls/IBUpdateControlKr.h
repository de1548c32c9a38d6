// The update indicator: frame 2 while a newer version is known, a click asks the plug-in for a manual check.
#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IControl.h"
#include "library/controls/ControlSupport.h"

// Shows a status through its bitmap frame and tooltip, and sends an action tag when pressed. It is
// bound to no parameter: the status arrives through SetValue, which rewrites the tooltip along
// with the value. Until the first such call the constructor's tooltip stands.
class IBUpdateControlKr : public IControl, public IBitmapBase
{
public:
    IBUpdateControlKr(int x, int y, const IBitmap& bitmap, int actionTag)
        : IControl(FrameRect(static_cast<float>(x), static_cast<float>(y), bitmap)), IBitmapBase(bitmap),
          mActionTag(actionTag)
    {
        SetTooltip("Service not available");
    }
    void OnMouseDown(float, float, const IMouseMod&) override
    {
        // A tag of -1 means no action, and the press does nothing.
        if (mActionTag != -1) SendActionTag(*this, mActionTag);
    }
    // The empty handlers keep the base class's gestures from altering the value, which is a status
    // here and not a setting.
    void OnMouseUp(float, float, const IMouseMod&) override {}
    void OnMouseDrag(float, float, float, float, const IMouseMod&) override {}
    void OnMouseDblClick(float, float, const IMouseMod&) override {}
    void OnMouseWheel(float, float, const IMouseMod&, float) override {}
    void Draw(IGraphics& g) override { DrawBitmapByValue(g, *this); }
    void SetValue(double value, int valIdx = 0) override
    {
        IControl::SetValue(value, valIdx);
        SetTooltip(value > 0.0 ? "Plugin update is available (click to check for updates)"
                               : "Plugin is up to date (click to check for updates)");
    }

private:
    int mActionTag;
};
