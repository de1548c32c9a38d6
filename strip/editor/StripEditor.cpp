// The open editor's answers to the plug-in, and its small operations on controls by index.
#include "strip/editor/StripEditor.h"

#include "framework/graphics/IGraphics.h"
#include "framework/plugin/IParam.h"
#include "library/controls/ControlSupport.h"
#include "library/controls/IBPresetMenuKr.h"
#include "library/controls/IBUpdateControlKr.h"
#include "library/controls/IVTextControlKr.h"
#include "strip/core/PellanV2.h"

using namespace strip;

// The index arrays start zeroed, and 0 is the index of a real control, so they are filled with -1
// to mean "none" until the layout records them.
StripEditor::StripEditor(PellanV2& plugin, IGraphics& g) : IControl(IRECT()), mPlugin(plugin), mGraphics(g)
{
    mGrMeterIdx.fill(-1);
    mGrMeter2Idx.fill(-1);
    mThemeBackgroundIdx.fill(-1);
    for (auto& panels : mDeesPanelIdx) panels.fill(-1);
}

IControl* StripEditor::Control(int index) const
{
    return mGraphics.GetControl(index);
}

bool StripEditor::Ready() const
{
    return mLayoutDone && mGraphics.NControls() > 0;
}

// The comparison comes first so that repeated status updates with the same value cause no redraw
// and no edit.
void StripEditor::SetControlValue(int controlIndex, double value)
{
    IControl* control = Control(controlIndex);
    if (!control || control->GetValue() == value) return;
    control->SetValue(value);
    control->SetDirty(true);
}

// The cast gives null for a missing control as well as for one that is not a text control, so both
// are passed over.
void StripEditor::SetText(int controlIndex, const char* text)
{
    if (auto* label = dynamic_cast<ITextControl*>(Control(controlIndex))) label->SetStr(text);
}

void StripEditor::ShowGroup(Group group, bool show)
{
    for (int index : mGroups[static_cast<size_t>(group)])
        if (IControl* control = Control(index)) control->Hide(!show);
}

// Goes through all controls, not a group, because several can be bound to the same parameter.
void StripEditor::HideParamControls(int paramIdx, bool hide)
{
    for (int i = 0; i < mGraphics.NControls(); ++i)
        if (IControl* control = Control(i); control->GetParamIdx() == paramIdx) control->Hide(hide);
}

void StripEditor::DisableParamControls(int paramIdx, bool disabled)
{
    for (int i = 0; i < mGraphics.NControls(); ++i)
        if (IControl* control = Control(i); control->GetParamIdx() == paramIdx) control->SetDisabled(disabled);
}

// The value has to be stored first: OnParamChange receives only the index and the source, not the
// value.
void StripEditor::Apply(int paramIdx, int value, bool undoable)
{
    mPlugin.SetIntParamAndNotify(paramIdx, value);
    // The plug-in's own handler stores the value and sets the processing up; as an edit it also records the step.
    mPlugin.OnParamChange(paramIdx, undoable ? kUI : kReset);
}

void StripEditor::ShowStatus(bool silenced, bool canUndo, bool canRedo, bool updateAvailable)
{
    SetControlValue(mSspStatusIdx, silenced ? 1.0 : 0.0);
    SetControlValue(mUndoButtonIdx, canUndo ? 1.0 : 0.0);
    SetControlValue(mRedoButtonIdx, canRedo ? 1.0 : 0.0);
    // Set by hand because SetControlValue marks the control dirty with true, which counts as an
    // edit when a parameter is bound; false only asks for the redraw.
    if (IControl* update = Control(mUpdateIndicatorIdx))
        if (update->GetValue() != (updateAvailable ? 1.0 : 0.0))
        {
            update->SetValue(updateAvailable ? 1.0 : 0.0);
            update->SetDirty(false);
        }
}

// The meaning of `element` depends on `which`: a parameter index for ModuleSolo, a position in the
// group for the two routing cases, and unused for Undo and Redo.
bool StripEditor::ShiftHeld(ShiftControl which, int element) const
{
    // A missing control, or one that does not record its press modifiers, counts as not held.
    const auto held = [](const IControl* control)
    {
        const auto* press = dynamic_cast<const PressModifiers*>(control);
        return press && press->GetPressModifiers().S;
    };
    // A position outside the group answers false before the group is indexed.
    const auto heldAt = [&](const ControlGroup& group)
    { return element >= 0 && element < static_cast<int>(group.size()) && held(Control(group[element])); };
    switch (which)
    {
    case ShiftControl::ModuleSolo:
        // More than one control may carry the parameter, so the search goes on past those without
        // Shift until one has it.
        for (int i = 0; i < mGraphics.NControls(); ++i)
            if (const IControl* control = Control(i); control->GetParamIdx() == element && held(control)) return true;
        return false;
    case ShiftControl::Undo:
        return held(Control(mUndoButtonIdx));
    case ShiftControl::Redo:
        return held(Control(mRedoButtonIdx));
    case ShiftControl::RoutingSolo:
        return heldAt(GetGroup(kRoutingSolo));
    case ShiftControl::RoutingOnOff:
        return heldAt(GetGroup(kRoutingOnOff));
    }
    return false;
}

// With no control under the pointer the answer is kNoParameter, so callers must check for it
// before using the result as an index.
int StripEditor::ParamUnderMouse() const
{
    const IControl* control = Control(mGraphics.GetMouseOver());
    return control ? control->GetParamIdx() : kNoParameter;
}

bool StripEditor::IsMenuOpen() const
{
    return mGraphics.IsPopupMenuOpen();
}

float StripEditor::DrawScale() const
{
    return mGraphics.GetDrawScale();
}

void StripEditor::EnableTooltips(bool enable)
{
    // Switches only on a real change, so the call can be repeated freely.
    if (mGraphics.TooltipsEnabled() != enable) mGraphics.EnableTooltips(enable);
}

// The path is empty when the preset menu was not laid out.
std::string StripEditor::ChosenPresetPath() const
{
    const auto* menu = dynamic_cast<const IBPresetMenuKr*>(Control(mPresetMenuIdx));
    return menu ? menu->GetChosenPath() : std::string();
}

void StripEditor::ShowMessage(const std::string& title, const std::string& text)
{
    // The message box takes the text before the title, the reverse of this method's own order.
    mGraphics.ShowMessageBox(text.c_str(), title.c_str(), EMsgBoxType::OK);
}
