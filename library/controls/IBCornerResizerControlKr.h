// The corner resizer with editor commands: after a resize or rescale, and on a double click to reset size or scale.
#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/ICornerResizerControl.h"

class IBCornerResizerControlKr : public ICornerResizerControl, public IBitmapBase
{
public:
    enum EMode
    {
        kNoMode = -1,
        kSizeAndScale = 0,
        kSizeOnly = 1,
        kScaleOnly = 2,
    };

    // The bitmap's width is the side of the corner square; its two frames are normal and hovered or dragging.
    IBCornerResizerControlKr(const IRECT& editorBounds, const IBitmap& bitmap, int sizeChangedTag, int resetSizeTag,
                             int scaleChangedTag, int resetScaleTag, float dx = 0.f, float dy = 0.f);

    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
    void OnResize() override;
    void OnRescale() override;
    void Draw(IGraphics& g) override;
    int GetMode() const { return mMode; }

private:
    void ChooseResizeMode(const IMouseMod& mod);

    int mSizeChangedTag, mResetSizeTag, mScaleChangedTag, mResetScaleTag;
    int mMode;
    float mDX, mDY;
};
