// The square in the editor's bottom-right corner that resizes or rescales the editor when dragged.
#pragma once

#include "framework/graphics/IControl.h"

class ICornerResizerControl : public IControl
{
public:
    ICornerResizerControl(const IRECT& editorBounds, float size)
        : IControl(IRECT(editorBounds.R - size, editorBounds.B - size, editorBounds.R, editorBounds.B)), mSize(size)
    {
    }
    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseOver(float x, float y, const IMouseMod& mod) override;
    void OnMouseOut() override;
    void OnRescale() override;
    void Draw(IGraphics& g) override;

protected:
    float mSize;
};
