// What the tilt equaliser asks of its open editor beyond what every editor offers; the layout implements it.
#pragma once

#include <string>

// UI thread only. The plug-in holds one from the layout until the editor closes.
class TiltEditorLink
{
public:
    virtual ~TiltEditorLink() = default;
    // A popup menu is showing: a resize waits until it closes.
    virtual bool IsMenuOpen() const = 0;
    // The editor's current drawing scale.
    virtual float DrawScale() const = 0;
    virtual void EnableTooltips(bool enable) = 0;
    // Every control bound to the parameter: drawn faint and deaf to the mouse, or back to normal.
    virtual void SetParamControlsDisabled(int paramIdx, bool disabled) = 0;
    // A message box with one OK button.
    virtual void ShowMessage(const std::string& title, const std::string& text) = 0;
};
