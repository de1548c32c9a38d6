// Mode from the given commands, and what a press, a double click and a rescale send.
#include "library/controls/IBCornerResizerControlKr.h"

#include "framework/graphics/IGraphics.h"
#include "library/controls/ControlSupport.h"

namespace
{
// Places a resize handle in the editor's bottom right corner and reports size and scale changes as
// editor commands. The mode, fixed at construction from the tags supplied, limits what a press may
// do; each press then stores Size or Scale in the graphics object, and the later handlers read it
// back to pick the matching tag.
int ModeFor(int sizeChanged, int resetSize, int scaleChanged, int resetScale)
{
    // A pair counts as present with both tags set and as absent with both at -1. Half a pair is
    // neither: tags 5, -1, 7, 8 give kNoMode although the scale pair is complete.
    const bool size = sizeChanged != -1 && resetSize != -1, noSize = sizeChanged == -1 && resetSize == -1;
    const bool scale = scaleChanged != -1 && resetScale != -1, noScale = scaleChanged == -1 && resetScale == -1;
    if (size && scale) return IBCornerResizerControlKr::kSizeAndScale;
    if (size && noScale) return IBCornerResizerControlKr::kSizeOnly;
    if (noSize && scale) return IBCornerResizerControlKr::kScaleOnly;
    return IBCornerResizerControlKr::kNoMode;
}
} // namespace

IBCornerResizerControlKr::IBCornerResizerControlKr(const IRECT& editorBounds, const IBitmap& bitmap, int sizeChangedTag,
                                                   int resetSizeTag, int scaleChangedTag, int resetScaleTag, float dx,
                                                   float dy)
    : ICornerResizerControl(editorBounds, static_cast<float>(bitmap.W())), IBitmapBase(bitmap),
      mSizeChangedTag(sizeChangedTag), mResetSizeTag(resetSizeTag), mScaleChangedTag(scaleChangedTag),
      mResetScaleTag(resetScaleTag), mMode(ModeFor(sizeChangedTag, resetSizeTag, scaleChangedTag, resetScaleTag)),
      mDX(dx), mDY(dy)
{
    const float w = mSize;
    // Leaves a margin of one unit on each side: with an mSize of 20 and a right edge at 600, the
    // box runs from 581 to 599.
    mRECT = mTargetRECT =
        IRECT(editorBounds.R - w + 1.f, editorBounds.B - w + 1.f, editorBounds.R - 1.f, editorBounds.B - 1.f);
}

void IBCornerResizerControlKr::ChooseResizeMode(const IMouseMod& mod)
{
    IGraphics* g = GetUI();
    if (!g) return;
    switch (mMode)
    {
    case kSizeAndScale:
        g->SetResizerMode(mod.C ? EUIResizerMode::Scale : EUIResizerMode::Size);
        break;
    case kSizeOnly:
        g->SetResizerMode(EUIResizerMode::Size);
        break;
    case kScaleOnly:
        g->SetResizerMode(EUIResizerMode::Scale);
        break;
    // Without a usable pair of commands the graphics object keeps the resizer mode it already has.
    default:
        break;
    }
}

void IBCornerResizerControlKr::OnMouseDown(float x, float y, const IMouseMod& mod)
{
    // The mode is chosen before the base class handles the press, so that it is in place for
    // whatever the base starts.
    ChooseResizeMode(mod);
    ICornerResizerControl::OnMouseDown(x, y, mod);
}

void IBCornerResizerControlKr::OnMouseDblClick(float, float, const IMouseMod& mod)
{
    // Must run before the tag is picked below, because the tag depends on the mode stored here.
    ChooseResizeMode(mod);
    if (mMode == kNoMode || !GetUI()) return;
    const int tag = GetUI()->GetResizerMode() == EUIResizerMode::Size ? mResetSizeTag : mResetScaleTag;
    SendActionTag(*this, tag);
}

void IBCornerResizerControlKr::OnResize()
{
    if (!GetUI()) return;
    const float W = static_cast<float>(GetUI()->DesignWidth()), H = static_cast<float>(GetUI()->DesignHeight());
    // The square is anchored to the design size, so the handle returns to the corner after a
    // resize.
    SetTargetAndDrawRECTs(IRECT(W - mSize, H - mSize, W, H));
}

void IBCornerResizerControlKr::OnRescale()
{
    if (mMode == kNoMode || !GetUI()) return;
    SendActionTag(*this, GetUI()->GetResizerMode() == EUIResizerMode::Size ? mSizeChangedTag : mScaleChangedTag);
}

void IBCornerResizerControlKr::Draw(IGraphics& g)
{
    // The resizing test keeps the highlighted frame while a drag is under way, even if the pointer
    // has left the handle.
    const int frame = GetMouseIsOver() || g.GetResizingInProcess() ? 2 : 1;
    g.DrawBitmap(mBitmap, mRECT.GetTranslated(mDX, mDY), frame, &mBlend);
}
