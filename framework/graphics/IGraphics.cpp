// The editor's control list, painting of dirty areas, input routing and the parts drawn over the controls.
#include "framework/graphics/IGraphics.h"

#include "framework/graphics/MessageBoxView.h"
#include "framework/graphics/OverlayStyle.h"
#include "framework/graphics/PopupMenuView.h"
#include "framework/graphics/TextEntryView.h"
#include "framework/graphics/TrueTypeFont.h"
#include "framework/os/ChildProcess.h"
#include "framework/os/DesktopOpener.h"
#include "framework/os/FileChooser.h"
#include "framework/os/X11Window.h"
#include "framework/plugin/GraphicsIdentity.h"
#include "framework/plugin/IEditorDelegate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>

namespace
{
// Holds an editor's controls, routes window events to them and paints what changed into an image
// surface that is then copied to the window. OnTimer drives the regular work and ends in Paint,
// while OnEvents reads the window and Dispatch turns pixels into editor units. A press goes to an
// open overlay first, otherwise to the control HitTest finds, which stays captured until the
// release. Changes gather as pixel rectangles in mDirtyPixels, which Paint takes over. Controls
// live in editor units and overlays in pixels, with mScale between the two.
constexpr int kTooltipDelayTicks = 25; // 0.5 s of the 20 ms timer
constexpr int kMaxDirtyRects = 12;     // more are painted as their union
constexpr int kMaxPromptMenuEntries = 256;
constexpr int kMinDesignSize = 16;
constexpr double kDisabledAlpha = 0.25; // a disabled control is drawn faint
constexpr int kMaxEventRounds = 16;     // a burst of events is split over calls rather than starving the host
} // namespace

const char* GraphicsBackend()
{
    // Static, so the returned pointer stays valid after the call; the text is built on the first
    // one.
    static const std::string name = std::string("cairo ") + cairo_version_string();
    return name.c_str();
}

const char* GraphicsDevice()
{
    return "X11";
}

std::string GraphicsBackendName(bool window)
{
    return std::string(GraphicsBackend()) + ", " + (window ? GraphicsDevice() : "off-screen");
}

// A file dialogue still running and the function waiting for its path. OnTimer polls it and
// removes it once it has answered.
struct IGraphics::PendingChooser
{
    std::unique_ptr<FileChooser> chooser;
    std::function<void(const std::string&)> done;
};

struct PendingMessage
{
    std::string text, caption;
    EMsgBoxType type;
    std::function<void(EMsgBoxResult)> done;
};

namespace
{
// Message boxes waiting behind the one shown, per editor.
std::map<const IGraphics*, std::deque<PendingMessage>> gQueuedMessages;
} // namespace

// A side below 16 is raised to 16 and a scale of zero or less becomes 1. The back buffer exists
// from here on, so the editor can paint without a window.
IGraphics::IGraphics(IEditorDelegate& delegate, int width, int height, float scale, const ResourceTable& resources)
    : mDelegate(delegate), mResources(resources), mWidth(std::max(kMinDesignSize, width)),
      mHeight(std::max(kMinDesignSize, height)), mScale(scale > 0.f ? scale : 1.f)
{
    CreateBackBuffer();
}

IGraphics::~IGraphics()
{
    // The queue is keyed by address. Left behind, its messages would turn up in a later editor
    // allocated at the same place.
    gQueuedMessages.erase(this);
    mMenu.reset();
    mTextEntry.reset();
    mMessageBox.reset();
    mChoosers.clear();
    mControls.clear();
    if (mCairo) cairo_destroy(mCairo);
    if (mBackBuffer) cairo_surface_destroy(mBackBuffer);
    mWindow.reset();
}

bool IGraphics::OpenWindow(void* parent)
{
    // Without a parent the editor runs off-screen: mWindow stays null, which the other methods
    // check before using it, and opening counts as a success.
    if (!parent)
    {
        SetGraphicsIdentity(GraphicsBackend(), "off-screen");
        return true;
    }
    // The host passes an X11 window number in the shape of a pointer; it is converted back to a
    // number and never dereferenced.
    mWindow = X11Window::Create(static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent)), Width(), Height());
    SetAllControlsDirty();
    if (mWindow) SetGraphicsIdentity(GraphicsBackend(), GraphicsDevice());
    return static_cast<bool>(mWindow);
}

unsigned long IGraphics::GetWindowId() const
{
    return mWindow ? mWindow->Id() : 0;
}

int IGraphics::Width() const
{
    // Rounded to the nearest pixel: 333 units at scale 1.5 are 499.5, giving 500. The buffer, the
    // window and the clipping all use this result, so they agree on the size.
    return static_cast<int>(std::lround(mWidth * mScale));
}
int IGraphics::Height() const
{
    return static_cast<int>(std::lround(mHeight * mScale));
}

void IGraphics::CreateBackBuffer()
{
    if (mCairo) cairo_destroy(mCairo);
    if (mBackBuffer) cairo_surface_destroy(mBackBuffer);
    mBackBuffer = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width(), Height());
    mCairo = cairo_create(mBackBuffer);
    // The new surface is blank and older rectangles were measured for the previous size, so the
    // list is replaced by one rectangle over everything.
    mDirtyPixels.assign(1, IRECT(0.f, 0.f, static_cast<float>(Width()), static_cast<float>(Height())));
}

// ---- controls

IControl* IGraphics::AttachControl(std::unique_ptr<IControl> control, int ctrlTag)
{
    IControl* c = control.get();
    // Must come before the parameter loop below, because a control reaches its parameters through
    // its graphics object.
    c->SetGraphics(this);
    if (ctrlTag != kNoTag) c->SetTag(ctrlTag);
    // Setting each index to itself looks idle, but it loads the parameter's current value, which
    // the constructor could not reach and left at 0.
    for (int i = 0; i < c->NVals(); ++i)
        if (c->GetParamIdx(i) > kNoParameter) c->SetParamIdx(c->GetParamIdx(i), i);
    // From here the list owns the control; `c` stays valid because moving the unique_ptr does not
    // move the object.
    mControls.push_back(std::move(control));
    c->OnAttached();
    c->SetDirty(false);
    return c;
}

IControl* IGraphics::AttachCornerResizer(std::unique_ptr<IControl> resizer, EUIResizerMode mode, bool layoutOnResize)
{
    mResizerMode = mode;
    mLayoutOnResize = layoutOnResize;
    // The resizer sits in mControls like any other control. This second pointer owns nothing and
    // only gives it priority in hit tests and drawing, so it must be cleared whenever the list is.
    mCornerResizer = AttachControl(std::move(resizer));
    return mCornerResizer;
}

IControl* IGraphics::GetControlWithTag(int ctrlTag) const
{
    // Every untagged control carries kNoTag, so a search for it would return an arbitrary one.
    if (ctrlTag == kNoTag) return nullptr;
    for (const auto& c : mControls)
        if (c->GetTag() == ctrlTag) return c.get();
    return nullptr;
}

int IGraphics::GetControlIdx(const IControl* control) const
{
    for (int i = 0; i < NControls(); ++i)
        if (mControls[i].get() == control) return i;
    return -1;
}

void IGraphics::RemoveAllControls()
{
    // The menu and text field are dropped without an answer to their callers, which are deleted
    // just below. The caller pointers left over are not followed, since CloseMenu and
    // CommitTextEntry return at once when nothing is open.
    mMenu.reset();
    mTextEntry.reset();
    mControls.clear();
    mCornerResizer = nullptr;
    // These are positions in the list; kept, they would point at unrelated controls of the next
    // layout.
    mMouseOverIdx = mCaptureIdx = mTooltipIdx = -1;
    SetAllControlsDirty();
}

void IGraphics::SetParameterValueFromDelegate(int paramIdx, double normalized)
{
    // Several controls, or several values of one control, may show the same parameter, so the
    // search does not stop at the first match.
    for (auto& c : mControls)
        for (int v = 0; v < c->NVals(); ++v)
            if (c->GetParamIdx(v) == paramIdx) c->SetValueFromDelegate(normalized, v);
}

void IGraphics::SendControlValueFromDelegate(int ctrlTag, double normalized)
{
    // Every control with the tag receives the value, whereas GetControlWithTag returns only the
    // first.
    for (auto& c : mControls)
        if (c->GetTag() == ctrlTag && ctrlTag != kNoTag) c->SetValueFromDelegate(normalized);
}

void IGraphics::SendControlMsgFromDelegate(int ctrlTag, int msgTag, int dataSize, const void* data)
{
    for (auto& c : mControls)
        if (c->GetTag() == ctrlTag && ctrlTag != kNoTag) c->OnMsgFromDelegate(msgTag, dataSize, data);
}

// ---- size and scale

void IGraphics::SetSizeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight)
{
    mMinWidth = minWidth, mMaxWidth = maxWidth, mMinHeight = minHeight, mMaxHeight = maxHeight;
}

void IGraphics::SetScaleLimits(float minScale, float maxScale)
{
    mMinScale = minScale;
    mMaxScale = maxScale;
}

void IGraphics::Resize(int width, int height, float scale)
{
    width = std::max(kMinDesignSize, width);
    height = std::max(kMinDesignSize, height);
    // An unchanged size ends here, so dragging on beyond a size limit does not rebuild the buffer
    // at each move.
    if (scale <= 0.f || (width == mWidth && height == mHeight && scale == mScale)) return;
    const bool sizeChanged = width != mWidth || height != mHeight;
    mWidth = width, mHeight = height, mScale = scale;
    // The menu and the text field hold pixel rectangles made for the old size, so they are closed
    // as dismissed and cancelled instead of being moved.
    if (mMenu) CloseMenu(nullptr, -1);
    if (mTextEntry) CommitTextEntry(false);
    CreateBackBuffer();
    if (mWindow) mWindow->Resize(Width(), Height());
    mDelegate.EditorResizeFromUI(Width(), Height());
    // A new layout waits for the next tick: the control whose gesture or command resized the editor is still running.
    if (sizeChanged && mLayoutOnResize && mLayoutFunc) mRelayoutPending = true;
    for (auto& c : mControls)
    {
        if (sizeChanged) c->OnResize();
        c->OnRescale();
    }
    SetAllControlsDirty();
}

bool IGraphics::SetScale(float scale)
{
    if (scale <= 0.f) return false;
    Resize(mWidth, mHeight, scale);
    return true;
}

void IGraphics::ApplyResize(float x, float y)
{
    if (mResizerMode == EUIResizerMode::Scale)
    {
        // Back to pixels first, because the scale wanted is pixels over design size. For a 600 x
        // 400 design with the pointer at pixel 900, 500 the ratios are 1.5 and 1.25; the smaller
        // wins, so the editor does not grow past the pointer in either direction.
        const float px = x * mScale, py = y * mScale;
        float scale = std::min(px / mWidth, py / mHeight);
        scale = std::clamp(scale, mMinScale, mMaxScale);
        // Steps under 0.01 are ignored and the scale is kept to two decimals. Each new scale
        // rebuilds the buffer and may need freshly resampled bitmaps, so tiny movements must not
        // each make one.
        if (std::abs(scale - mScale) >= 0.01f) Resize(mWidth, mHeight, std::round(scale * 100.f) / 100.f);
        return;
    }
    int w = static_cast<int>(std::lround(x)), h = static_cast<int>(std::lround(y));
    // A limit of zero or less is not applied. The maximum comes after the minimum and so wins if
    // they conflict; Resize still enforces 16 afterwards.
    if (mMinWidth > 0) w = std::max(w, mMinWidth);
    if (mMaxWidth > 0) w = std::min(w, mMaxWidth);
    if (mMinHeight > 0) h = std::max(h, mMinHeight);
    if (mMaxHeight > 0) h = std::min(h, mMaxHeight);
    Resize(w, h, mScale);
}

// ---- input

float IGraphics::OverlayScale() const
{
    // Keeps overlay text readable in a shrunken editor: at scale 0.5 menus are still drawn at 1,
    // and above 3 they stop growing.
    return std::clamp(mScale, 1.f, 3.f);
}

IRECT IGraphics::ToPixels(const IRECT& r) const
{
    // Rounds outwards so that partly covered pixels are included: at scale 1.5, edges 3 and 5 fall
    // on 4.5 and 7.5 and become 4 and 8.
    return IRECT(std::floor(r.L * mScale), std::floor(r.T * mScale), std::ceil(r.R * mScale), std::ceil(r.B * mScale));
}

int IGraphics::HitTest(float x, float y) const
{
    // The resizer is drawn over everything else, so it is also hit first, whatever its place in
    // the list.
    if (mCornerResizer && !mCornerResizer->IsHidden() && mCornerResizer->GetTargetRECT().Contains(x, y))
        return GetControlIdx(mCornerResizer);
    // Later controls are drawn over earlier ones, so the search runs backwards to find the
    // topmost. A disabled control is still returned: it shields what lies beneath it, and the
    // callers then drop the event.
    for (int i = NControls() - 1; i >= 0; --i)
    {
        const IControl& c = *mControls[i];
        if (c.IsHidden() || c.GetIgnoreMouse()) continue;
        if (c.GetTargetRECT().Contains(x, y)) return i;
    }
    return -1;
}

void IGraphics::UpdateMouseOver(float x, float y, const IMouseMod& mod)
{
    const int idx = HitTest(x, y);
    // Leaving is reported once, when the control under the pointer changes, and restarts the
    // tooltip delay. OnMouseOver below is instead called at every move.
    if (idx != mMouseOverIdx)
    {
        if (IControl* old = GetControl(mMouseOverIdx)) old->OnMouseOut();
        mMouseOverIdx = idx;
        HideTooltip();
        mTooltipTicks = 0;
    }
    if (IControl* c = GetControl(idx)) c->OnMouseOver(x, y, mod);
}

void IGraphics::OnMouseDown(float x, float y, const IMouseMod& mod)
{
    HideTooltip();
    mMouseX = x, mMouseY = y;
    const float px = x * mScale, py = y * mScale;
    if (mMessageBox)
    {
        const int button = mMessageBox->MouseDown(px, py);
        // A press beside the buttons is swallowed, which keeps the controls out of reach while the
        // box is open.
        if (button < 0) return;
        static const EMsgBoxResult kResults[2][2] = {{EMsgBoxResult::OK, EMsgBoxResult::Cancel},
                                                     {EMsgBoxResult::Yes, EMsgBoxResult::No}};
        // The row is the kind of box and the column the button: button 1 of a Yes/No box reads
        // kResults[1][1], which is No. A single button always means OK.
        const EMsgBoxResult result =
            mMessageBox->NButtons() == 1 ? EMsgBoxResult::OK : kResults[mMessageBoxKindYesNo ? 1 : 0][button];
        // Taken out now because showing the next queued message overwrites mMessageBoxDone.
        auto done = std::move(mMessageBoxDone);
        MarkAreaDirty(GetBounds());
        // The box must be gone before ShowMessageBox is called below, or that call would put the
        // message back in the queue.
        mMessageBox.reset();
        auto& queue = gQueuedMessages[this];
        if (!queue.empty())
        {
            PendingMessage next = std::move(queue.front());
            queue.pop_front();
            ShowMessageBox(next.text.c_str(), next.caption.c_str(), next.type, std::move(next.done));
        }
        // Called last, when the state is settled. A box opened from this function waits behind the
        // queued one that has just been shown.
        if (done) done(result);
        return;
    }
    if (mTextEntry)
    {
        if (mTextEntry->Rect().Contains(px, py))
        {
            mTextEntry->MouseDown(px, false);
            mTextEntryDragging = true;
            MarkPixelsDirty(mTextEntry->Rect());
            return;
        }
        // A press outside the field accepts the text and is used up by that; the control under the
        // pointer does not see it.
        CommitTextEntry(true);
        return;
    }
    if (mMenu)
    {
        const PopupMenuView::Outcome outcome = mMenu->MouseDown(px, py);
        MarkPixelsDirty(mMenu->Bounds());
        if (outcome == PopupMenuView::Outcome::Chosen)
            CloseMenu(mMenu->ChosenMenu(), mMenu->ChosenItem());
        else if (outcome == PopupMenuView::Outcome::Dismissed)
            CloseMenu(nullptr, -1);
        return;
    }
    const int idx = HitTest(x, y);
    IControl* c = GetControl(idx);
    if (!c || c->IsDisabled()) return;
    mPressMod = mod;
    // Captured by index, so drags and the release reach this control even after the pointer has
    // left it.
    mCaptureIdx = idx;
    mDelegate.OnUIMouseDown();
    // Only the first value's parameter gets the gesture. It begins before the control sees the
    // press, so that an edit made by the press already falls inside it.
    const int paramIdx = c->GetParamIdx();
    if (paramIdx > kNoParameter && mDelegate.GetParam(paramIdx)) mDelegate.BeginInformHostOfParamChangeFromUI(paramIdx);
    c->OnMouseDown(x, y, mod);
}

void IGraphics::OnMouseUp(float x, float y, const IMouseMod& mod)
{
    mMouseX = x, mMouseY = y;
    mTextEntryDragging = false;
    if (mMenu)
    {
        const PopupMenuView::Outcome outcome = mMenu->MouseUp(x * mScale, y * mScale);
        // No return follows: the press that opened the menu may have captured a control, which
        // must still get its release so that its gesture is ended.
        if (outcome == PopupMenuView::Outcome::Chosen) CloseMenu(mMenu->ChosenMenu(), mMenu->ChosenItem());
    }
    const bool wasResizing = mResizingInProcess;
    mResizingInProcess = false;
    IControl* c = GetControl(mCaptureIdx);
    // Cleared before the control is called, so the capture is already over while it handles the
    // release.
    mCaptureIdx = -1;
    if (c)
    {
        c->OnMouseUp(x, y, mod);
        const int paramIdx = c->GetParamIdx();
        // Ended after the control's own handler, so a last value sent on release still belongs to
        // the gesture.
        if (paramIdx > kNoParameter && mDelegate.GetParam(paramIdx))
            mDelegate.EndInformHostOfParamChangeFromUI(paramIdx);
        mDelegate.OnUIMouseUp();
        if (wasResizing) c->SetDirty(false);
    }
    if (mCursorHidden) HideMouseCursor(false);
    // Hovering is not tracked during a drag, so the control now under the pointer is looked up
    // again, unless an overlay is open.
    if (!mMenu && !mMessageBox && !mTextEntry) UpdateMouseOver(x, y, mod);
}

void IGraphics::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
    mMouseX = x, mMouseY = y;
    if (mTextEntry)
    {
        if (mTextEntryDragging)
        {
            mTextEntry->MouseDrag(x * mScale);
            MarkPixelsDirty(mTextEntry->Rect());
        }
        return;
    }
    if (mMenu)
    {
        const IRECT before = mMenu->Bounds();
        mMenu->MouseMove(x * mScale, y * mScale);
        // Moving can change the area the menu covers, so both the old and the new bounds need
        // painting.
        MarkPixelsDirty(before.Union(mMenu->Bounds()));
        return;
    }
    if (mResizingInProcess)
    {
        ApplyResize(x, y);
        return;
    }
    IControl* c = GetControl(mCaptureIdx);
    if (c && !c->IsDisabled() && (dX != 0.f || dY != 0.f)) c->OnMouseDrag(x, y, dX, dY, mod);
}

void IGraphics::OnMouseMove(float x, float y, const IMouseMod& mod)
{
    mMouseX = x, mMouseY = y;
    if (mMenu)
    {
        const IRECT before = mMenu->Bounds();
        mMenu->MouseMove(x * mScale, y * mScale);
        MarkPixelsDirty(before.Union(mMenu->Bounds()));
        return;
    }
    if (mMessageBox || mTextEntry) return;
    UpdateMouseOver(x, y, mod);
}

void IGraphics::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
    if (mTextEntry)
    {
        if (mTextEntry->Rect().Contains(x * mScale, y * mScale))
        {
            mTextEntry->MouseDown(x * mScale, true);
            MarkPixelsDirty(mTextEntry->Rect());
        }
        return;
    }
    // Overlays take the second click of a pair as an ordinary press, so two quick clicks on them
    // both count.
    if (mMenu || mMessageBox)
    {
        OnMouseDown(x, y, mod);
        return;
    }
    const int idx = HitTest(x, y);
    IControl* c = GetControl(idx);
    if (!c || c->IsDisabled()) return;
    // Buttons and switches ask for this so that fast clicking gives one step per click.
    if (c->GetMouseDblAsSingleClick())
    {
        OnMouseDown(x, y, mod);
        return;
    }
    HideTooltip();
    mPressMod = mod;
    // Capture and gesture are set up as for a single press, because the same OnMouseUp will follow
    // and end them.
    mCaptureIdx = idx;
    mDelegate.OnUIMouseDown();
    const int paramIdx = c->GetParamIdx();
    if (paramIdx > kNoParameter && mDelegate.GetParam(paramIdx)) mDelegate.BeginInformHostOfParamChangeFromUI(paramIdx);
    c->OnMouseDblClick(x, y, mod);
}

void IGraphics::OnMouseWheel(float x, float y, const IMouseMod& mod, float d)
{
    if (mMenu)
    {
        mMenu->Wheel(x * mScale, y * mScale, d);
        MarkPixelsDirty(mMenu->Bounds());
        return;
    }
    if (mMessageBox || mTextEntry) return;
    IControl* c = GetControl(HitTest(x, y));
    if (!c || c->IsDisabled()) return;
    const int paramIdx = c->GetParamIdx();
    // A wheel notch has no release, so each one is a complete gesture of its own. The test is kept
    // in a variable so that begin and end stay paired.
    const bool gesture = paramIdx > kNoParameter && mDelegate.GetParam(paramIdx);
    if (gesture) mDelegate.BeginInformHostOfParamChangeFromUI(paramIdx);
    c->OnMouseWheel(x, y, mod, d);
    if (gesture) mDelegate.EndInformHostOfParamChangeFromUI(paramIdx);
}

void IGraphics::OnMouseOut()
{
    if (IControl* c = GetControl(mMouseOverIdx)) c->OnMouseOut();
    mMouseOverIdx = -1;
    HideTooltip();
}

bool IGraphics::OnKeyDown(const IKeyPress& key)
{
    if (mMessageBox)
    {
        if (key.key == EKey::Enter || key.key == EKey::Escape)
        {
            // Keys answer the box by a simulated press in the middle of a button: Enter takes the
            // first and Escape the last, so Escape means No in a Yes/No box. The rectangles are in
            // editor units, as OnMouseDown expects.
            const std::vector<IRECT> buttons = GetMessageBoxButtons();
            const IRECT& b = key.key == EKey::Enter ? buttons.front() : buttons.back();
            OnMouseDown(b.MW(), b.MH(), IMouseMod(true));
        }
        return true;
    }
    if (mTextEntry)
    {
        const TextEntryView::Outcome outcome = mTextEntry->Key(key);
        MarkPixelsDirty(mTextEntry->Rect());
        if (outcome == TextEntryView::Outcome::Commit)
            CommitTextEntry(true);
        else if (outcome == TextEntryView::Outcome::Cancel)
            CommitTextEntry(false);
        return true;
    }
    if (mMenu && key.key == EKey::Escape)
    {
        CloseMenu(nullptr, -1);
        return true;
    }
    return false;
}

// ---- menus, text entry, prompts

void IGraphics::CreatePopupMenu(IControl& caller, IPopupMenu& menu, const IRECT& anchor, int valIdx)
{
    // Menu and text field exclude each other. Closing the old one tells its caller about the
    // dismissal before the new one takes over the shared fields.
    if (mMenu) CloseMenu(nullptr, -1);
    if (mTextEntry) CommitTextEntry(false);
    HideTooltip();
    mMenu = std::make_unique<PopupMenuView>(menu, ToPixels(anchor),
                                            IRECT(0.f, 0.f, static_cast<float>(Width()), static_cast<float>(Height())),
                                            GetFont(""), OverlayScale());
    mMenuCaller = &caller;
    // PromptUserInput sets this to true after the call, so here it must start as an ordinary menu.
    mMenuIsValuePrompt = false;
    mMenuValIdx = valIdx;
    MarkPixelsDirty(mMenu->Bounds());
}

bool IGraphics::GetMenuItemRect(int level, int item, IRECT& rect) const
{
    if (!mMenu || !mMenu->ItemRect(level, item, rect)) return false;
    rect = rect.GetScaled(1.f / mScale);
    return true;
}

IRECT IGraphics::GetMenuBounds() const
{
    return mMenu ? mMenu->Bounds().GetScaled(1.f / mScale) : IRECT();
}

void IGraphics::CloseMenu(IPopupMenu* chosenMenu, int chosenIdx)
{
    if (!mMenu) return;
    MarkPixelsDirty(mMenu->Bounds());
    mMenu.reset();
    // The state is copied and cleared before the caller is told, because its handler may open
    // another menu, which fills the same fields.
    IControl* caller = mMenuCaller;
    const bool prompt = mMenuIsValuePrompt;
    const int valIdx = mMenuValIdx;
    mMenuCaller = nullptr;
    mMenuIsValuePrompt = false;
    if (!caller) return;
    if (!prompt)
    {
        caller->OnPopupMenuSelection(chosenMenu, valIdx);
        return;
    }
    // The value prompt is a flat menu, so the item's position is also its position in
    // mPromptValues. A dismissed menu arrives as nullptr and leaves the value alone.
    const IParam* param = caller->GetParam(valIdx);
    if (chosenMenu && param && chosenIdx >= 0 && chosenIdx < static_cast<int>(mPromptValues.size()))
        caller->SetValueFromUserInput(param->ToNormalized(mPromptValues[chosenIdx]), valIdx);
}

void IGraphics::CreateTextEntry(IControl& caller, const IText& text, const IRECT& bounds, const char* str, int valIdx)
{
    if (mMenu) CloseMenu(nullptr, -1);
    if (mTextEntry) CommitTextEntry(false);
    HideTooltip();
    const float textPx = text.size * mScale;
    IRECT r = ToPixels(bounds);
    // The field needs room for its text: 14 pixel text asks for at least 42 x 21, so a 30 x 16
    // rectangle grows to that around its centre. It is then moved inside the editor.
    const float minH = std::ceil(textPx * 1.5f);
    if (r.H() < minH) r = IRECT(r.L, r.MH() - 0.5f * minH, r.R, r.MH() + 0.5f * minH);
    const float minW = std::ceil(textPx * 3.f);
    if (r.W() < minW) r = IRECT(r.MW() - 0.5f * minW, r.T, r.MW() + 0.5f * minW, r.B);
    r = IRECT(std::round(r.L), std::round(r.T), std::round(r.R), std::round(r.B))
            .GetKeptInside(IRECT(0.f, 0.f, static_cast<float>(Width()), static_cast<float>(Height())));
    mTextEntry = std::make_unique<TextEntryView>(r, text, textPx, GetFont(text.font), str ? str : "",
                                                 caller.GetTextEntryLength());
    mTextEntryCaller = &caller;
    mTextEntryIsValuePrompt = false;
    mTextEntryValIdx = valIdx;
    // Typing reaches the field only while the window holds the keyboard; CommitTextEntry gives it
    // back on every way out.
    if (mWindow) mWindow->TakeKeyboard();
    caller.SetDirty(false);
    MarkPixelsDirty(r);
}

void IGraphics::CommitTextEntry(bool commit)
{
    if (!mTextEntry) return;
    // The text is copied and the field removed before any callback, so that the caller's handler
    // can open a new field without this call destroying it.
    const std::string text = mTextEntry->Text();
    MarkPixelsDirty(mTextEntry->Rect());
    mTextEntry.reset();
    mTextEntryDragging = false;
    if (mWindow) mWindow->ReleaseKeyboard();
    IControl* caller = mTextEntryCaller;
    const bool prompt = mTextEntryIsValuePrompt;
    const int valIdx = mTextEntryValIdx;
    mTextEntryCaller = nullptr;
    if (!caller) return;
    caller->SetDirty(false);
    if (!commit) return;
    if (!prompt)
    {
        caller->OnTextEntryCompletion(text.c_str(), valIdx);
        return;
    }
    const IParam* param = caller->GetParam(valIdx);
    double value = 0.0;
    // Text the parameter cannot read is dropped and the old value stays.
    if (param && param->StringToValue(text.c_str(), value))
        caller->SetValueFromUserInput(param->ToNormalized(value), valIdx);
}

void IGraphics::PromptUserInput(IControl& caller, const IRECT& bounds, int valIdx)
{
    const IParam* param = caller.GetParam(valIdx);
    if (!param) return;
    const double current = param->FromNormalized(caller.GetValue(valIdx));
    // The range is maximum minus minimum, so a range of 255 still fits as 256 entries; anything
    // wider gets a text field.
    const bool listed = param->GetStepped() && param->NDisplayTexts() > 0 && param->GetRange() < kMaxPromptMenuEntries;
    if (listed)
    {
        mPromptMenu.Clear();
        mPromptValues.clear();
        std::string display;
        // Walks the values one by one, keeping value i beside menu item i: with a minimum of -2,
        // item 0 stands for -2. The small tolerance keeps the last entry when the maximum is
        // slightly off a whole number.
        for (double v = param->GetMin(); v <= param->GetMax() + 1e-9; v += 1.0)
        {
            param->GetDisplay(v, false, display);
            const int item = mPromptMenu.AddItem(display.c_str());
            mPromptMenu.CheckItem(item, std::lround(v) == std::lround(current));
            mPromptValues.push_back(v);
        }
        CreatePopupMenu(caller, mPromptMenu, bounds, valIdx);
        // Must follow CreatePopupMenu, which resets it. Without it the choice would go to
        // OnPopupMenuSelection and not set the parameter.
        mMenuIsValuePrompt = true;
        return;
    }
    std::string display;
    param->GetDisplay(current, false, display, false);
    CreateTextEntry(caller, caller.GetText(), bounds, display.c_str(), valIdx);
    mTextEntryIsValuePrompt = true;
}

// ---- message boxes, files, opener, cursor, tooltips

void IGraphics::ShowMessageBox(const char* text, const char* caption, EMsgBoxType type,
                               std::function<void(EMsgBoxResult)> done)
{
    // One box is shown at a time; later ones wait in order and are brought up by OnMouseDown when
    // the current one is answered.
    if (mMessageBox)
    {
        gQueuedMessages[this].push_back({text ? text : "", caption ? caption : "", type, std::move(done)});
        return;
    }
    if (mMenu) CloseMenu(nullptr, -1);
    if (mTextEntry) CommitTextEntry(false);
    HideTooltip();
    std::vector<std::string> buttons;
    switch (type)
    {
    case EMsgBoxType::OK:
        buttons = {"OK"};
        break;
    case EMsgBoxType::OKCancel:
        buttons = {"OK", "Cancel"};
        break;
    case EMsgBoxType::YesNo:
        buttons = {"Yes", "No"};
        break;
    }
    mMessageBoxKindYesNo = type == EMsgBoxType::YesNo;
    mMessageBox = std::make_unique<MessageBoxView>(
        caption ? caption : "", text ? text : "", buttons,
        IRECT(0.f, 0.f, static_cast<float>(Width()), static_cast<float>(Height())), GetFont(""), OverlayScale());
    mMessageBoxDone = std::move(done);
    MarkAreaDirty(GetBounds());
}

std::vector<IRECT> IGraphics::GetMessageBoxButtons() const
{
    std::vector<IRECT> rects;
    if (mMessageBox)
        for (const IRECT& r : mMessageBox->Buttons()) rects.push_back(r.GetScaled(1.f / mScale));
    return rects;
}

IRECT IGraphics::GetMessageBoxBounds() const
{
    return mMessageBox ? mMessageBox->Box().GetScaled(1.f / mScale) : IRECT();
}

void IGraphics::PromptForFile(const std::string& folder, const std::string& extension, bool save,
                              std::function<void(const std::string& path)> done)
{
    auto chooser = FileChooser::Start(save ? FileChooser::Mode::Save : FileChooser::Mode::Open, folder, extension,
                                      save ? "Save file" : "Open file");
    if (!chooser)
    {
        ShowMessageBox("No file chooser was found. Install zenity or kdialog to open and save files.", "File chooser");
        // An empty path tells the caller that nothing was chosen, so it is not left waiting.
        if (done) done(std::string());
        return;
    }
    // The dialogue runs on its own; `done` is called from a later OnTimer, when polling finds an
    // answer.
    mChoosers.push_back(std::make_unique<PendingChooser>(PendingChooser{std::move(chooser), std::move(done)}));
}

bool IGraphics::OpenURL(const char* url)
{
    return url && *url && OpenWithDesktop(url);
}

void IGraphics::HideMouseCursor(bool hide, bool lock)
{
    // Remembered even without a window, so that the next mouse release shows the cursor again.
    mCursorHidden = hide;
    if (mWindow) mWindow->HideCursor(hide, lock);
}

void IGraphics::SetMouseCursor(ECursor cursor)
{
    if (mWindow) mWindow->SetCursor(cursor == ECursor::SizeNWSE ? WindowCursor::SizeNWSE : WindowCursor::Arrow);
}

void IGraphics::EnableTooltips(bool enable)
{
    mTooltipsEnabled = enable;
    if (!enable) HideTooltip();
}

void IGraphics::HideTooltip()
{
    if (!mTooltipShown) return;
    mTooltipShown = false;
    MarkPixelsDirty(mTooltipRect);
}

void IGraphics::UpdateTooltip()
{
    IControl* c = GetControl(mMouseOverIdx);
    const bool possible = mTooltipsEnabled && c && *c->GetTooltip() && !mMenu && !mTextEntry && !mMessageBox &&
                          mCaptureIdx < 0 && !mResizingInProcess;
    if (!possible)
    {
        HideTooltip();
        mTooltipTicks = 0;
        return;
    }
    // Nothing to do while the right text is showing. If the control changed its text meanwhile,
    // the code below replaces the tooltip at once, without a new delay.
    if (mTooltipShown && mTooltipText == c->GetTooltip()) return;
    // The first 24 ticks over a control only count; the 25th shows the tooltip.
    if (!mTooltipShown && ++mTooltipTicks < kTooltipDelayTicks) return;
    // Marks the old rectangle before it is overwritten. The text must then be set before
    // TooltipRect, which measures it.
    HideTooltip();
    mTooltipText = c->GetTooltip();
    mTooltipRect = TooltipRect();
    mTooltipShown = true;
    MarkPixelsDirty(mTooltipRect);
}

IRECT IGraphics::TooltipRect() const
{
    const float ui = OverlayScale();
    const float px = 12.f * ui, pad = std::round(4.f * ui);
    TrueTypeFont* font = GetFont("");
    const float w = font ? static_cast<float>(font->Advance(mTooltipText, px)) : 0.f;
    const float h = std::round(px * 1.5f);
    const IRECT area(0.f, 0.f, static_cast<float>(Width()), static_cast<float>(Height()));
    IRECT r = IRECT::MakeXYWH(std::round(mMouseX * mScale), std::round(mMouseY * mScale + 18.f * ui),
                              std::min(std::ceil(w + 2.f * pad), area.W()), h);
    // The tooltip normally starts 18 units below the pointer. Where that would cross the bottom
    // edge, it moves up by its height plus 24, which leaves its lower edge 6 units above the
    // pointer.
    if (r.B > area.B) r = r.GetTranslated(0.f, -(h + 24.f * ui));
    return r.GetKeptInside(area);
}

// ---- resources

IBitmap IGraphics::LoadBitmap(const char* fileName, int nFrames, bool framesAreHorizontal)
{
    if (!fileName) return IBitmap();
    auto named = [fileName](const char* suffix)
    {
        std::string name = fileName;
        const std::size_t dot = name.rfind('.');
        name.insert(dot == std::string::npos ? name.size() : dot, suffix);
        return name;
    };
    if (const EmbeddedResource* resource = mResources.Find(fileName))
        return IBitmap(*resource, mResources.Find(named("@2x")), nFrames, framesAreHorizontal);
    // A bitmap kept only at a higher resolution ("name@2x.png", "name@4x.png") is resampled down from it.
    for (const int density : {2, 4})
        if (const EmbeddedResource* resource = mResources.Find(named(density == 2 ? "@2x" : "@4x")))
            return IBitmap(*resource, nullptr, nFrames, framesAreHorizontal, density);
    return IBitmap();
}

bool IGraphics::LoadFont(const char* fontID, const char* fileName)
{
    const EmbeddedResource* resource = fileName ? mResources.Find(fileName) : nullptr;
    if (!resource || !fontID) return false;
    auto font = TrueTypeFont::Get(*resource);
    if (!font) return false;
    mFonts[fontID] = std::move(font);
    // The first font loaded serves as the default: GetFont falls back to it for an empty or
    // unknown identifier and gives nullptr only when no font was loaded.
    if (mFirstFont.empty()) mFirstFont = fontID;
    return true;
}

TrueTypeFont* IGraphics::GetFont(const std::string& fontID) const
{
    auto found = mFonts.find(fontID);
    if (found == mFonts.end()) found = mFonts.find(mFirstFont);
    return found == mFonts.end() ? nullptr : found->second.get();
}

// ---- drawing

void IGraphics::SetSourceColor(const IColor& c, const IBlend* blend)
{
    // Colour and blend opacity multiply: A = 128 with a weight of 0.5 gives about 0.25.
    const double alpha = c.A / 255.0 * (blend ? blend->weight : 1.f);
    cairo_set_source_rgba(mCairo, c.R / 255.0, c.G / 255.0, c.B / 255.0, alpha);
}

void IGraphics::DrawBitmap(const IBitmap& bitmap, const IRECT& dest, int frame, const IBlend* blend)
{
    cairo_surface_t* surface = bitmap.SurfaceAt(mScale);
    if (!surface) return;
    frame = std::clamp(frame, 1, bitmap.N());
    const int sw = bitmap.ScaledFrameWidth(mScale), sh = bitmap.ScaledFrameHeight(mScale);
    // The position is rounded to whole pixels, so the picture, already resampled for this scale,
    // is copied without blurring.
    const double x = std::round(dest.L * mScale), y = std::round(dest.T * mScale);
    const double offX = bitmap.GetFramesAreHorizontal() ? (frame - 1) * sw : 0;
    const double offY = bitmap.GetFramesAreHorizontal() ? 0 : (frame - 1) * sh;
    cairo_save(mCairo);
    // Paint has scaled the context, but the surface is in pixels already and would be scaled
    // twice. The clip set by Paint survives the change of matrix.
    cairo_identity_matrix(mCairo);
    // The clip shows a single frame and never more than the destination, so neighbouring frames of
    // the strip stay hidden.
    cairo_rectangle(mCairo, x, y, std::min<double>(sw, std::round(dest.W() * mScale)),
                    std::min<double>(sh, std::round(dest.H() * mScale)));
    cairo_clip(mCairo);
    // The strip is shifted so that the wanted frame lands on x, y: with frames 60 pixels wide side
    // by side, frame 3 moves it 120 to the left.
    cairo_set_source_surface(mCairo, surface, x - offX, y - offY);
    cairo_pattern_set_filter(cairo_get_source(mCairo), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(mCairo, blend ? blend->weight : 1.0);
    cairo_restore(mCairo);
}

void IGraphics::DrawRotatedBitmap(const IBitmap& bitmap, float cx, float cy, double angle, int frame,
                                  const IBlend* blend)
{
    cairo_surface_t* surface = bitmap.SurfaceAt(mScale);
    if (!surface) return;
    frame = std::clamp(frame, 1, bitmap.N());
    const int sw = bitmap.ScaledFrameWidth(mScale), sh = bitmap.ScaledFrameHeight(mScale);
    const double offX = bitmap.GetFramesAreHorizontal() ? (frame - 1) * sw : 0;
    const double offY = bitmap.GetFramesAreHorizontal() ? 0 : (frame - 1) * sh;
    cairo_save(mCairo);
    cairo_identity_matrix(mCairo);
    // The origin moves to the centre point, so the rotation turns the frame about its own middle.
    // The angle is in degrees, clockwise on screen.
    cairo_translate(mCairo, cx * mScale, cy * mScale);
    cairo_rotate(mCairo, angle * M_PI / 180.0);
    cairo_rectangle(mCairo, -0.5 * sw, -0.5 * sh, sw, sh);
    cairo_clip(mCairo);
    cairo_set_source_surface(mCairo, surface, -0.5 * sw - offX, -0.5 * sh - offY);
    // Rotated pixels fall between those of the source, so this needs smoothing where DrawBitmap
    // copies directly.
    cairo_pattern_set_filter(cairo_get_source(mCairo), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(mCairo, blend ? blend->weight : 1.0);
    cairo_restore(mCairo);
}

void IGraphics::FillRect(const IColor& color, const IRECT& r, const IBlend* blend)
{
    if (color.A == 0) return;
    SetSourceColor(color, blend);
    cairo_rectangle(mCairo, r.L, r.T, r.W(), r.H());
    cairo_fill(mCairo);
}

void IGraphics::DrawRect(const IColor& color, const IRECT& r, float thickness)
{
    SetSourceColor(color);
    cairo_set_line_width(mCairo, thickness);
    // A stroke is centred on its path, so the path is moved in by half the thickness: a box from
    // 10 to 20 with thickness 2 is traced from 11 to 19 and its ink stays within 10 to 20.
    cairo_rectangle(mCairo, r.L + 0.5 * thickness, r.T + 0.5 * thickness, r.W() - thickness, r.H() - thickness);
    cairo_stroke(mCairo);
}

void IGraphics::DrawLine(const IColor& color, float x1, float y1, float x2, float y2, float thickness)
{
    SetSourceColor(color);
    cairo_set_line_width(mCairo, thickness);
    cairo_move_to(mCairo, x1, y1);
    cairo_line_to(mCairo, x2, y2);
    cairo_stroke(mCairo);
}

IRECT IGraphics::MeasureText(const IText& text, const char* str, const IRECT& bounds)
{
    TrueTypeFont* font = GetFont(text.font);
    if (!font || !str) return IRECT(bounds.L, bounds.T, bounds.L, bounds.T);
    const double px = text.size * mScale;
    // Measured at the real pixel size and divided back, so the result matches the width DrawText
    // uses at this scale.
    const float w = static_cast<float>(font->Advance(str, px) / mScale);
    const float h = static_cast<float>((font->Ascent(px) + font->Descent(px)) / mScale);
    float x = bounds.L, y = bounds.T;
    if (text.align == EAlign::Center)
        x = bounds.MW() - 0.5f * w;
    else if (text.align == EAlign::Far)
        x = bounds.R - w;
    if (text.valign == EVAlign::Middle)
        y = bounds.MH() - 0.5f * h;
    else if (text.valign == EVAlign::Bottom)
        y = bounds.B - h;
    return IRECT::MakeXYWH(x, y, w, h);
}

void IGraphics::DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* blend)
{
    TrueTypeFont* font = GetFont(text.font);
    if (!font || !str || !*str) return;
    const double px = text.size * mScale;
    const double w = font->Advance(str, px), ascent = font->Ascent(px), descent = font->Descent(px);
    const IRECT b = bounds.GetScaled(mScale);
    double x = b.L, baseline = b.T + ascent;
    if (text.align == EAlign::Center)
        x = b.MW() - 0.5 * w;
    else if (text.align == EAlign::Far)
        x = b.R - w;
    if (text.valign == EVAlign::Middle)
        baseline = b.MH() + 0.5 * (ascent - descent);
    else if (text.valign == EVAlign::Bottom)
        baseline = b.B - descent;
    SetSourceColor(text.fgColor, blend);
    font->Draw(mCairo, str, x, baseline, px);
}

// ---- painting

void IGraphics::MarkDirty(IControl& control)
{
    MarkPixelsDirty(ToPixels(control.GetDrawBounds()).GetPadded(1.f));
}

void IGraphics::MarkAreaDirty(const IRECT& rect)
{
    MarkPixelsDirty(ToPixels(rect).GetPadded(1.f));
}

void IGraphics::MarkPixelsDirty(const IRECT& pixels)
{
    // Areas outside the editor are cut off, and an empty remainder would only cost a useless
    // paint.
    const IRECT clipped = pixels.Intersect(IRECT(0.f, 0.f, static_cast<float>(Width()), static_cast<float>(Height())));
    if (!clipped.HasArea()) return;
    for (IRECT& r : mDirtyPixels)
    {
        // Merged into the first rectangle it touches. The enlarged one may now overlap others,
        // which is harmless because each region is painted from scratch.
        if (r.Intersects(clipped))
        {
            r = r.Union(clipped);
            return;
        }
    }
    mDirtyPixels.push_back(clipped);
    // The thirteenth separate rectangle folds them all into one, trading some extra area for fewer
    // passes over the control list.
    if (static_cast<int>(mDirtyPixels.size()) > kMaxDirtyRects)
    {
        IRECT all;
        for (const IRECT& r : mDirtyPixels) all = all.Union(r);
        mDirtyPixels.assign(1, all);
    }
}

void IGraphics::SetAllControlsDirty()
{
    mDirtyPixels.assign(1, IRECT(0.f, 0.f, static_cast<float>(Width()), static_cast<float>(Height())));
}

void IGraphics::DrawOverlays()
{
    // The order is the stacking order: a message box covers everything else.
    if (mTextEntry) mTextEntry->Draw(mCairo);
    if (mMenu) mMenu->Draw(mCairo);
    if (mTooltipShown)
    {
        const float ui = OverlayScale();
        overlay::Fill(mCairo, IColor(255, 255, 255, 225), mTooltipRect);
        overlay::Frame(mCairo, overlay::kBorder, mTooltipRect);
        if (TrueTypeFont* font = GetFont(""))
        {
            // Text size and left margin must match those in TooltipRect, which sized the box for
            // them.
            const double px = 12.0 * ui;
            overlay::SetColor(mCairo, overlay::kText);
            font->Draw(mCairo, mTooltipText, mTooltipRect.L + std::round(4.f * ui),
                       mTooltipRect.MH() + 0.5 * (font->Ascent(px) - font->Descent(px)), px);
        }
    }
    if (mMessageBox) mMessageBox->Draw(mCairo);
}

bool IGraphics::Paint()
{
    // A control made dirty by a change of its own (not through SetDirty) still counts.
    for (auto& c : mControls)
        if (c->IsDirty()) MarkDirty(*c);
    if (mDirtyPixels.empty()) return false;
    std::vector<IRECT> regions;
    // The list is taken over before drawing. Areas marked by controls while they draw go into the
    // new list and survive for the next tick.
    regions.swap(mDirtyPixels);
    for (auto& c : mControls) c->SetClean();
    for (IRECT& region : regions)
    {
        // Whole-pixel edges keep the clip sharp; a fractional edge would blend old and new content
        // along the border.
        region = IRECT(std::floor(region.L), std::floor(region.T), std::ceil(region.R), std::ceil(region.B));
        const IRECT design = region.GetScaled(1.f / mScale);
        cairo_save(mCairo);
        cairo_rectangle(mCairo, region.L, region.T, region.W(), region.H());
        cairo_clip(mCairo);
        // Clears the region first, so translucent drawing does not build up over the previous
        // picture.
        cairo_set_source_rgb(mCairo, 0, 0, 0);
        cairo_paint(mCairo);
        cairo_scale(mCairo, mScale, mScale);
        auto draw = [&](IControl& c)
        {
            if (c.IsHidden() || !c.GetDrawBounds().Intersects(design)) return;
            cairo_save(mCairo);
            if (c.IsDisabled())
            {
                // The control is drawn into a group and faded as a whole; fading each shape by
                // itself would let overlapping shapes show through.
                cairo_push_group(mCairo);
                c.Draw(*this);
                cairo_pop_group_to_source(mCairo);
                cairo_paint_with_alpha(mCairo, kDisabledAlpha);
            }
            else
                c.Draw(*this);
            cairo_restore(mCairo);
            ++mControlDraws;
        };
        for (auto& c : mControls)
            if (c.get() != mCornerResizer) draw(*c);
        if (mCornerResizer) draw(*mCornerResizer);
        // Overlays keep their rectangles in pixels, so the editor scale is removed while the
        // region's clip stays.
        cairo_identity_matrix(mCairo);
        DrawOverlays();
        cairo_restore(mCairo);
    }
    // Controls that asked to be drawn again while drawing are painted on the next tick.
    for (auto& c : mControls) c->SetClean();
    // Cairo may hold back drawing, so it must be flushed before PresentRect reads the surface's
    // memory directly.
    cairo_surface_flush(mBackBuffer);
    for (const IRECT& region : regions) PresentRect(region);
    if (mWindow) mWindow->Flush();
    ++mFramesPainted;
    return true;
}

void IGraphics::PresentRect(const IRECT& pixelRect)
{
    if (!mWindow) return;
    // Kept within the buffer, since an exposed area reported by the window goes through here
    // unclipped.
    const int x = std::max(0, static_cast<int>(pixelRect.L)), y = std::max(0, static_cast<int>(pixelRect.T));
    const int w = std::min(Width(), static_cast<int>(pixelRect.R)) - x,
              h = std::min(Height(), static_cast<int>(pixelRect.B)) - y;
    if (w <= 0 || h <= 0) return;
    mWindow->Present(cairo_image_surface_get_data(mBackBuffer), cairo_image_surface_get_stride(mBackBuffer), Width(),
                     Height(), x, y, w, h);
}

bool IGraphics::WritePng(const char* path)
{
    SetAllControlsDirty();
    Paint();
    return cairo_surface_write_to_png(mBackBuffer, path) == CAIRO_STATUS_SUCCESS;
}

// ---- run loop

void IGraphics::Relayout()
{
    // Cleared before the layout function runs, so that a size change made inside it can request
    // another layout.
    mRelayoutPending = false;
    RemoveAllControls();
    mLayoutFunc(this);
    mDelegate.OnUIOpen(); // the new controls take the parameters' values
    for (auto& c : mControls)
    {
        c->OnResize();
        c->OnRescale();
    }
    SetAllControlsDirty();
}

void IGraphics::OnTimer()
{
    // Done here because no control's handler is running that could be deleted under its own feet.
    if (mRelayoutPending) Relayout();
    ChildProcess::ReapDetached();
    for (std::size_t i = 0; i < mChoosers.size();)
    {
        std::string path;
        if (!mChoosers[i]->chooser->Poll(path))
        {
            ++i;
            continue;
        }
        // The function is moved out and the entry erased before the call, because it may start
        // another chooser and so change the list. `i` stays put, as the next entry has moved into
        // its place.
        auto done = std::move(mChoosers[i]->done);
        mChoosers.erase(mChoosers.begin() + static_cast<std::ptrdiff_t>(i));
        if (done) done(path);
    }
    if (mMenu && mMenu->Tick()) MarkPixelsDirty(mMenu->Bounds());
    if (mTextEntry && mTextEntry->Tick()) MarkPixelsDirty(mTextEntry->Rect());
    UpdateTooltip();
    Paint();
    // Events already read into the queue do not make the connection readable again, so they are
    // picked up here.
    if (mWindow && mWindow->HasQueuedEvents()) OnEvents();
}

int IGraphics::EventFileDescriptor() const
{
    // An off-screen editor has no connection to watch and reports -1.
    return mWindow ? mWindow->ConnectionFd() : -1;
}

void IGraphics::OnEvents()
{
    // Handling an event may pull further events off the connection; they are handled here too.
    for (int round = 0; mWindow && round < kMaxEventRounds; ++round)
    {
        std::vector<WindowEvent> events;
        mWindow->ReadEvents(events);
        if (events.empty()) break;
        for (const WindowEvent& e : events) Dispatch(e);
    }
}

void IGraphics::Dispatch(const WindowEvent& e)
{
    // The window reports pixels while all handlers take editor units: pixel 300 at scale 1.5 is
    // 200.
    const float x = static_cast<float>(e.x / mScale), y = static_cast<float>(e.y / mScale);
    IMouseMod mod(e.left, e.right, e.shift, e.ctrl, e.alt);
    switch (e.type)
    {
    case WindowEvent::Type::ButtonDown:
        // Button 2 is ignored here and on release, so it neither starts nor ends a capture.
        if (e.button == 2) break;
        if (e.doubleClick)
            OnMouseDblClick(x, y, mod);
        else
            OnMouseDown(x, y, mod);
        break;
    case WindowEvent::Type::ButtonUp:
        if (e.button != 2) OnMouseUp(x, y, mod);
        break;
    case WindowEvent::Type::Motion:
        if (e.left || e.right)
            OnMouseDrag(x, y, static_cast<float>(e.dx / mScale), static_cast<float>(e.dy / mScale), mod);
        else
            OnMouseMove(x, y, mod);
        break;
    case WindowEvent::Type::Wheel:
        OnMouseWheel(x, y, mod, static_cast<float>(e.wheel));
        break;
    case WindowEvent::Type::Key:
    {
        IKeyPress key;
        // A plain cast, so the window's key numbers and EKey must keep the same values.
        key.key = static_cast<EKey>(e.key);
        key.utf8 = e.text;
        key.S = e.shift, key.C = e.ctrl, key.A = e.alt;
        OnKeyDown(key);
        break;
    }
    case WindowEvent::Type::Leave:
        OnMouseOut();
        break;
    case WindowEvent::Type::Exposed:
        // The picture is still in the back buffer, so uncovering the window only copies it again
        // and no control is redrawn.
        PresentRect(IRECT::MakeXYWH(static_cast<float>(e.ex), static_cast<float>(e.ey), static_cast<float>(e.ew),
                                    static_cast<float>(e.eh)));
        break;
    case WindowEvent::Type::FocusLost:
        // Losing the keyboard accepts the typed text, as a press outside the field does.
        if (mTextEntry) CommitTextEntry(true);
        break;
    }
}
