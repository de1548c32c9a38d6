// Controls that draw nothing: a parameter holder and two click areas that send editor commands.
#pragma once

#include "framework/graphics/IControl.h"
#include "library/controls/ControlSupport.h"

// Holds a parameter set only through menus or commands; an empty rectangle never takes the mouse.
class IVParameterControlHiddenKr : public IControl
{
public:
    explicit IVParameterControlHiddenKr(int paramIdx) : IControl(IRECT(), paramIdx) {}
    void Draw(IGraphics&) override {}
};

// A press keeps its modifiers and sends the action tag when it is 0 or more.
class IVClickControlHiddenKr : public IControl, public PressModifiers
{
public:
    IVClickControlHiddenKr(const IRECT& bounds, int actionTag) : IControl(bounds), mActionTag(actionTag) {}
    void OnMouseDown(float, float, const IMouseMod& mod) override
    {
        KeepPressModifiers(mod);
        if (mActionTag >= 0) SendActionTag(*this, mActionTag);
    }
    void OnMouseUp(float, float, const IMouseMod&) override { ClearPressModifiers(); }
    void Draw(IGraphics&) override {}

private:
    int mActionTag;
};

// A press sends the click tag unless it is -1; no modifiers are kept.
class IVClickControlHiddenMenuKr : public IControl
{
public:
    IVClickControlHiddenMenuKr(const IRECT& bounds, int clickTag) : IControl(bounds), mClickTag(clickTag) {}
    void OnMouseDown(float, float, const IMouseMod&) override
    {
        if (mClickTag != -1) SendActionTag(*this, mClickTag);
    }
    void Draw(IGraphics&) override {}

private:
    int mClickTag;
};
