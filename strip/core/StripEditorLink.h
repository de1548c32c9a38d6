// What the channel strip asks of its open editor; the editor's layout implements it and attaches it to the plug-in.
#pragma once

#include <string>

// UI thread only. The plug-in holds one from the layout until the editor closes and never includes the editor.
class StripEditorLink
{
public:
    // Controls whose last press may have held Shift.
    enum class ShiftControl
    {
        ModuleSolo, // element: the module's solo parameter index
        Undo,
        Redo,
        RoutingSolo,  // element: the routing slot
        RoutingOnOff, // element: the routing slot
    };

    virtual ~StripEditorLink() = default;

    // Page logic: which controls and pages show, from the plug-in's cached values.
    virtual void UpdateControlVisibility() = 0;
    // The on/off and solo lamps of the routing slots.
    virtual void RefreshRoutingSlotIndicators() = 0;
    // Needles, lamps, meters and readouts.
    virtual void UpdateMeterDisplay() = 0;
    // The smart-silence lamp, the undo and redo buttons and the update indicator; redrawn only where they changed.
    virtual void ShowStatus(bool silenced, bool canUndo, bool canRedo, bool updateAvailable) = 0;
    // Routing-strip actions of the editor's own pages.
    virtual void ShowModulePageForSlot(int slot) = 0;
    virtual void ToggleModuleInSlot(int slot, bool shift) = 0;

    virtual bool ShiftHeld(ShiftControl control, int element) const = 0;
    // The parameter of the control under the mouse, or -1.
    virtual int ParamUnderMouse() const = 0;
    // A popup menu is showing: a resize waits until it closes.
    virtual bool IsMenuOpen() const = 0;
    virtual float DrawScale() const = 0;
    virtual void EnableTooltips(bool enable) = 0;
    // The file chosen in the preset menu's last load or save prompt; empty when none.
    virtual std::string ChosenPresetPath() const = 0;
    virtual void ShowMessage(const std::string& title, const std::string& text) = 0;
};
