// The editor: its controls, their drawing into a back buffer with cairo, and the mouse, keys, menus, text entry,
// tooltips and message boxes of a person using it, in an X11 child window of the host or on an image alone.
#pragma once

#include "framework/graphics/IBitmap.h"
#include "framework/graphics/IColor.h"
#include "framework/graphics/IControl.h"
#include "framework/graphics/IKeyPress.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/IRECT.h"
#include "framework/plugin/IEditorView.h"
#include "framework/plugin/Resources.h"

#include <cairo.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IEditorDelegate;
class TrueTypeFont;
class PopupMenuView;
class TextEntryView;
class MessageBoxView;
class X11Window;
class FileChooser;
struct WindowEvent;

enum class EUIResizerMode
{
    Scale,
    Size
};

enum class ECursor
{
    Arrow,
    SizeNWSE
};

enum class EMsgBoxType
{
    OK,
    OKCancel,
    YesNo
};

enum class EMsgBoxResult
{
    OK,
    Cancel,
    Yes,
    No
};

// The drawing back end editors really use, for the information box: the renderer with its version ("cairo
// 1.16.0"), where it draws ("X11"), and both ("cairo 1.16.0, X11").
const char* GraphicsBackend();
const char* GraphicsDevice();
std::string GraphicsBackendName(bool window = true);

// Every call is on the UI thread: the host's run loop calls OnTimer and OnEvents; tests call the mouse and key entry
// points directly with editor units.
class IGraphics : public IEditorView
{
public:
    // Design size in editor units; the window and the back buffer are `scale` times larger from the start. The
    // resource table outlives the editor.
    IGraphics(IEditorDelegate& delegate, int width, int height, float scale, const ResourceTable& resources);
    ~IGraphics() override;
    IGraphics(const IGraphics&) = delete;
    IGraphics& operator=(const IGraphics&) = delete;

    // Opens the child window inside the host's window (an X11 window id); nullptr draws on an image only. False when
    // the display cannot be reached.
    bool OpenWindow(void* parent);
    // The X11 window id, or 0 without a window.
    unsigned long GetWindowId() const;

    // IEditorView
    void SetParameterValueFromDelegate(int paramIdx, double normalized) override;
    void SendControlValueFromDelegate(int ctrlTag, double normalized) override;
    void SendControlMsgFromDelegate(int ctrlTag, int msgTag, int dataSize, const void* data) override;
    int Width() const override;
    int Height() const override;
    bool SetScale(float scale) override;
    void OnTimer() override;
    int EventFileDescriptor() const override;
    void OnEvents() override;
    bool WritePng(const char* path) override;

    IEditorDelegate& GetDelegate() const { return mDelegate; }

    // Controls, in drawing order (later ones lie above). The graphics object owns them.
    IControl* AttachControl(std::unique_ptr<IControl> control, int ctrlTag = kNoTag);
    template <typename T> T* AttachControl(T* control, int ctrlTag = kNoTag)
    {
        AttachControl(std::unique_ptr<IControl>(control), ctrlTag);
        return control;
    }
    // The corner resizer: drawn above every control and hit first. With `layoutOnResize` a change of the design size
    // lays the editor out anew through the layout function, at the next tick.
    IControl* AttachCornerResizer(std::unique_ptr<IControl> resizer, EUIResizerMode mode, bool layoutOnResize);
    template <typename T> T* AttachCornerResizer(T* resizer, EUIResizerMode mode, bool layoutOnResize)
    {
        AttachCornerResizer(std::unique_ptr<IControl>(resizer), mode, layoutOnResize);
        return resizer;
    }
    // The plug-in's layout function, kept for laying out anew.
    void SetLayoutFunc(std::function<void(IGraphics*)> layout) { mLayoutFunc = std::move(layout); }
    int NControls() const { return static_cast<int>(mControls.size()); }
    IControl* GetControl(int idx) const { return idx >= 0 && idx < NControls() ? mControls[idx].get() : nullptr; }
    IControl* GetControlWithTag(int ctrlTag) const;
    int GetControlIdx(const IControl* control) const;
    void RemoveAllControls();

    // Design size and scale.
    IRECT GetBounds() const { return IRECT(0.f, 0.f, static_cast<float>(mWidth), static_cast<float>(mHeight)); }
    int DesignWidth() const { return mWidth; }
    int DesignHeight() const { return mHeight; }
    float GetDrawScale() const { return mScale; }
    // New design size and scale; tells the plug-in the new host size and calls the controls' OnResize / OnRescale.
    void Resize(int width, int height, float scale);
    void SetSizeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight);
    void SetScaleLimits(float minScale, float maxScale);

    // The control under the mouse (-1 for none); a handler may look at it while a typed value arrives.
    int GetMouseOver() const { return mMouseOverIdx; }
    void SetMouseOver(int idx) { mMouseOverIdx = idx; }
    // Corner resizing.
    EUIResizerMode GetResizerMode() const { return mResizerMode; }
    void SetResizerMode(EUIResizerMode mode) { mResizerMode = mode; }
    void StartDragResize() { mResizingInProcess = true; }
    bool GetResizingInProcess() const { return mResizingInProcess; }

    // Input entry points (editor units).
    void OnMouseDown(float x, float y, const IMouseMod& mod);
    void OnMouseUp(float x, float y, const IMouseMod& mod);
    void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
    void OnMouseMove(float x, float y, const IMouseMod& mod);
    void OnMouseDblClick(float x, float y, const IMouseMod& mod);
    void OnMouseWheel(float x, float y, const IMouseMod& mod, float d);
    void OnMouseOut();
    bool OnKeyDown(const IKeyPress& key);

    // Popup menus and text entry, drawn inside the editor; the result goes to `caller`.
    void CreatePopupMenu(IControl& caller, IPopupMenu& menu, const IRECT& anchor, int valIdx = 0);
    bool IsPopupMenuOpen() const { return static_cast<bool>(mMenu); }
    // Where item `item` of the open menu at depth `level` (0 = the menu itself) lies, in editor units.
    bool GetMenuItemRect(int level, int item, IRECT& rect) const;
    IRECT GetMenuBounds() const;
    void CreateTextEntry(IControl& caller, const IText& text, const IRECT& bounds, const char* str, int valIdx = 0);
    bool IsTextEntryOpen() const { return static_cast<bool>(mTextEntry); }
    const TextEntryView* GetTextEntry() const { return mTextEntry.get(); }
    bool IsEditing(const IControl& control) const { return mTextEntry && mTextEntryCaller == &control; }
    void PromptUserInput(IControl& caller, const IRECT& bounds, int valIdx);

    // A message box over the editor; `done` (may be empty) receives the button pressed.
    void ShowMessageBox(const char* text, const char* caption, EMsgBoxType type = EMsgBoxType::OK,
                        std::function<void(EMsgBoxResult)> done = nullptr);
    bool IsMessageBoxOpen() const { return static_cast<bool>(mMessageBox); }
    // The button rectangles of the open message box, in editor units, left to right.
    std::vector<IRECT> GetMessageBoxButtons() const;
    IRECT GetMessageBoxBounds() const;

    // The desktop's file chooser, run without blocking; `done` gets the path, or an empty one when cancelled.
    void PromptForFile(const std::string& folder, const std::string& extension, bool save,
                       std::function<void(const std::string& path)> done);
    // Opens an address, a file or a folder with the desktop's opener; false when it could not be started.
    bool OpenURL(const char* url);

    void HideMouseCursor(bool hide = true, bool lock = true);
    void SetMouseCursor(ECursor cursor);
    void EnableTooltips(bool enable);
    bool TooltipsEnabled() const { return mTooltipsEnabled; }
    // The tooltip being shown, or nullptr.
    const char* GetShownTooltip() const { return mTooltipShown ? mTooltipText.c_str() : nullptr; }

    // Resources of the plug-in, by file name. A bitmap "name.png" has an optional twice-size "name@2x.png"; one kept
    // only as "name@2x.png" or "name@4x.png" is drawn from that.
    IBitmap LoadBitmap(const char* fileName, int nFrames = 1, bool framesAreHorizontal = false);
    bool LoadFont(const char* fontID, const char* fileName);

    // Drawing, in editor units, valid inside Draw.
    void DrawBitmap(const IBitmap& bitmap, const IRECT& dest, int frame, const IBlend* blend = nullptr);
    // The frame turned by `angle` degrees (clockwise) about its centre, placed with its centre at (cx, cy).
    void DrawRotatedBitmap(const IBitmap& bitmap, float cx, float cy, double angle, int frame = 1,
                           const IBlend* blend = nullptr);
    void FillRect(const IColor& color, const IRECT& rect, const IBlend* blend = nullptr);
    void DrawRect(const IColor& color, const IRECT& rect, float thickness = 1.f);
    void DrawLine(const IColor& color, float x1, float y1, float x2, float y2, float thickness = 1.f);
    void DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* blend = nullptr);
    // The rectangle the text takes when drawn in `bounds` with its alignment.
    IRECT MeasureText(const IText& text, const char* str, const IRECT& bounds);
    // cairo, with editor units, for shapes of a control's own.
    cairo_t* GetDrawContext() const { return mCairo; }
    // The back buffer (device pixels, RGB24) as last painted.
    cairo_surface_t* GetBackBuffer() const { return mBackBuffer; }
    void SetSourceColor(const IColor& color, const IBlend* blend = nullptr);

    // Redraw bookkeeping.
    void MarkDirty(IControl& control);
    void MarkAreaDirty(const IRECT& rect);
    void MarkPixelsDirty(const IRECT& pixels);
    void SetAllControlsDirty();
    // Frames painted and control draws made since the editor opened.
    int NFramesPainted() const { return mFramesPainted; }
    long NControlDraws() const { return mControlDraws; }
    // Paints what became dirty into the back buffer and shows it; false when nothing was dirty.
    bool Paint();

    TrueTypeFont* GetFont(const std::string& fontID) const;
    static constexpr double kDoubleClickSeconds = 0.4;

private:
    void Dispatch(const WindowEvent& event);
    int HitTest(float x, float y) const;
    void UpdateMouseOver(float x, float y, const IMouseMod& mod);
    void ApplyResize(float x, float y);
    void CloseMenu(IPopupMenu* chosenMenu, int chosenIdx);
    void CommitTextEntry(bool commit);
    void CreateBackBuffer();
    void Relayout();
    void DrawOverlays();
    void PresentRect(const IRECT& pixelRect);
    void UpdateTooltip();
    void HideTooltip();
    IRECT TooltipRect() const;
    IRECT ToPixels(const IRECT& r) const;
    float OverlayScale() const;

    IEditorDelegate& mDelegate;
    const ResourceTable& mResources; // the bundle's, alive as long as the bundle
    int mWidth, mHeight;
    float mScale;
    int mMinWidth = 0, mMaxWidth = 0, mMinHeight = 0, mMaxHeight = 0;
    float mMinScale = 0.5f, mMaxScale = 4.f;

    std::vector<std::unique_ptr<IControl>> mControls;
    IControl* mCornerResizer = nullptr;
    bool mLayoutOnResize = false, mRelayoutPending = false;
    std::function<void(IGraphics*)> mLayoutFunc;
    std::map<std::string, std::shared_ptr<TrueTypeFont>> mFonts;
    std::string mFirstFont;

    cairo_surface_t* mBackBuffer = nullptr;
    cairo_t* mCairo = nullptr;
    std::vector<IRECT> mDirtyPixels; // device-pixel rectangles to repaint
    int mFramesPainted = 0;
    long mControlDraws = 0;

    int mMouseOverIdx = -1;
    int mCaptureIdx = -1;
    IMouseMod mPressMod;
    float mMouseX = -1.f, mMouseY = -1.f;
    EUIResizerMode mResizerMode = EUIResizerMode::Scale;
    bool mResizingInProcess = false;
    bool mCursorHidden = false;

    std::unique_ptr<PopupMenuView> mMenu;
    IControl* mMenuCaller = nullptr;
    bool mMenuIsValuePrompt = false;
    int mMenuValIdx = 0;
    std::unique_ptr<TextEntryView> mTextEntry;
    IControl* mTextEntryCaller = nullptr;
    bool mTextEntryIsValuePrompt = false;
    bool mTextEntryDragging = false;
    int mTextEntryValIdx = 0;
    std::unique_ptr<MessageBoxView> mMessageBox;
    std::function<void(EMsgBoxResult)> mMessageBoxDone;
    bool mMessageBoxKindYesNo = false;
    IPopupMenu mPromptMenu;
    std::vector<double> mPromptValues;
    struct PendingChooser;
    std::vector<std::unique_ptr<PendingChooser>> mChoosers;

    bool mTooltipsEnabled = true;
    bool mTooltipShown = false;
    int mTooltipIdx = -1;
    int mTooltipTicks = 0;
    std::string mTooltipText;
    IRECT mTooltipRect;

    std::unique_ptr<X11Window> mWindow;
};
