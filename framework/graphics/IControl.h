// The base of every editor control: rectangle, bound parameter, values, mouse and drawing slots.
#pragma once

#include "framework/graphics/IColor.h"
#include "framework/graphics/IRECT.h"

#include <functional>
#include <string>
#include <vector>

class IGraphics;
class IEditorDelegate;
class IParam;
class IPopupMenu;
class IControl;

constexpr int kNoParameter = -1;
constexpr int kNoTag = -1;

using IActionFunction = std::function<void(IControl*)>;

// All of a control's code runs on the UI thread. The graphics object owns its controls.
class IControl
{
public:
    explicit IControl(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction action = nullptr);
    explicit IControl(const IRECT& bounds, IActionFunction action) : IControl(bounds, kNoParameter, std::move(action))
    {
    }
    virtual ~IControl() = default;
    IControl(const IControl&) = delete;
    IControl& operator=(const IControl&) = delete;

    // Mouse, in editor units. The graphics object brackets a press of a parameter-bound control with the host's
    // begin and end of an edit gesture. The base press opens the value prompt on a right click.
    virtual void OnMouseDown(float x, float y, const IMouseMod& mod);
    virtual void OnMouseUp(float /*x*/, float /*y*/, const IMouseMod& /*mod*/) {}
    virtual void OnMouseDrag(float /*x*/, float /*y*/, float /*dX*/, float /*dY*/, const IMouseMod& /*mod*/) {}
    virtual void OnMouseDblClick(float /*x*/, float /*y*/, const IMouseMod& /*mod*/) {}
    virtual void OnMouseWheel(float /*x*/, float /*y*/, const IMouseMod& /*mod*/, float /*d*/) {}
    virtual void OnMouseOver(float x, float y, const IMouseMod& mod);
    virtual void OnMouseOut();

    virtual void Draw(IGraphics& g) = 0;
    // The editor changed size (OnResize) or drawing scale or size (OnRescale).
    virtual void OnResize() {}
    virtual void OnRescale() {}
    virtual void OnAttached() {}

    // Results of a menu or text entry this control opened. `menu` is the (sub)menu an item was chosen in, or nullptr
    // when the menu was dismissed.
    virtual void OnPopupMenuSelection(IPopupMenu* menu, int valIdx);
    virtual void OnTextEntryCompletion(const char* /*str*/, int /*valIdx*/) {}
    // A block of data from the plug-in (display feeds).
    virtual void OnMsgFromDelegate(int /*msgTag*/, int /*dataSize*/, const void* /*data*/) {}

    // Values are normalised 0..1.
    int NVals() const { return static_cast<int>(mVals.size()); }
    double GetValue(int valIdx = 0) const { return valIdx >= 0 && valIdx < NVals() ? mVals[valIdx].value : 0.0; }
    virtual void SetValue(double value, int valIdx = 0);
    int GetParamIdx(int valIdx = 0) const
    {
        return valIdx >= 0 && valIdx < NVals() ? mVals[valIdx].paramIdx : kNoParameter;
    }
    void SetParamIdx(int paramIdx, int valIdx = 0);
    const IParam* GetParam(int valIdx = 0) const;
    // The plug-in moved the parameter: redraw without an edit.
    virtual void SetValueFromDelegate(double value, int valIdx = 0);
    // A value typed or chosen in a prompt: when it differs, set it and mark dirty with action.
    virtual void SetValueFromUserInput(double value, int valIdx = 0);
    void SetValueToDefault(int valIdx = -1);
    // Marks for redraw; with `triggerAction` clamps the values, hands bound values to the plug-in as edits of the
    // editor and runs the action function.
    virtual void SetDirty(bool triggerAction = true, int valIdx = -1);
    bool IsDirty() const { return mDirty; }
    void SetClean() { mDirty = false; }

    // Opens the parameter's value prompt: its value texts as a menu for enumerations, a text field otherwise.
    void PromptUserInput(int valIdx = 0);
    void PromptUserInput(const IRECT& bounds, int valIdx = 0);

    const IRECT& GetRECT() const { return mRECT; }
    void SetRECT(const IRECT& r);
    const IRECT& GetTargetRECT() const { return mTargetRECT; }
    void SetTargetAndDrawRECTs(const IRECT& r);
    // Where the control may draw: its rectangle, or more for a control that draws beyond it.
    virtual IRECT GetDrawBounds() const { return mRECT; }

    virtual void Hide(bool hide);
    bool IsHidden() const { return mHide; }
    virtual void SetDisabled(bool disabled);
    bool IsDisabled() const { return mDisabled; }
    void SetIgnoreMouse(bool ignore) { mIgnoreMouse = ignore; }
    bool GetIgnoreMouse() const { return mIgnoreMouse; }
    bool GetMouseDblAsSingleClick() const { return mDblAsSingleClick; }
    bool GetMouseIsOver() const { return mMouseIsOver; }

    void SetTooltip(const char* text) { mTooltip = text ? text : ""; }
    const char* GetTooltip() const { return mTooltip.c_str(); }
    void SetText(const IText& text) { mText = text; }
    const IText& GetText() const { return mText; }
    const IBlend& GetBlend() const { return mBlend; }
    int GetTag() const { return mTag; }
    void SetTag(int tag) { mTag = tag; }
    int GetTextEntryLength() const { return mTextEntryLength; }
    void SetTextEntryLength(int length) { mTextEntryLength = length; }

    IGraphics* GetUI() const { return mGraphics; }
    IEditorDelegate* GetDelegate() const;
    // Set by the graphics object when it takes the control.
    void SetGraphics(IGraphics* graphics) { mGraphics = graphics; }

protected:
    struct Val
    {
        int paramIdx;
        double value;
    };

    IRECT mRECT, mTargetRECT;
    std::vector<Val> mVals;
    IText mText;
    IBlend mBlend;
    std::string mTooltip;
    int mTag = kNoTag;
    int mTextEntryLength = 7;
    bool mHide = false, mDisabled = false, mIgnoreMouse = false, mDblAsSingleClick = false, mMouseIsOver = false;
    bool mPromptDisabled = false;
    bool mDirty = true;
    IActionFunction mActionFunc;
    IGraphics* mGraphics = nullptr;
};
