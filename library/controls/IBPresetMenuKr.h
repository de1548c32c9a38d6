// The preset bar: the current preset's name, previous and next buttons through the factory presets, and the preset
// menu (load, reset, save, save as default, factory and user presets).
#pragma once

#include "framework/graphics/IBitmap.h"
#include "framework/graphics/IControl.h"
#include "framework/graphics/IPopupMenu.h"

#include <string>

class Plugin;
struct PresetLists;
struct IPreset;

class IBPresetMenuKr : public IControl
{
public:
    struct Actions
    {
        int load = -1, save = -1, saveDefault = -1, rescan = -1, afterReset = -1, afterLoad = -1;
    };
    struct Button
    {
        int x = 0, y = 0;
        IBitmap bitmap; // two frames: normal, pressed
    };

    IBPresetMenuKr(Plugin& plugin, const IRECT& bounds, const IRECT& menuArea, const IRECT& textArea, const IText& text,
                   const Button& previous, const Button& next, const Actions& actions, PresetLists& lists,
                   const std::string& folder, const std::string& extension, const std::string& secondExtension,
                   int nameLength, bool buttons, bool userPresetsAsFiles);

    void Draw(IGraphics& g) override;
    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseUp(float x, float y, const IMouseMod& mod) override;
    void OnMouseOver(float x, float y, const IMouseMod& mod) override;
    void OnMouseOut() override;
    void OnResize() override { SetDirty(false); }
    void OnPopupMenuSelection(IPopupMenu* menu, int valIdx) override;

    void BuildPresetMenu();
    // The file chosen in the last load or save prompt, or an empty path.
    const std::string& GetChosenPath() const { return mChosenPath; }
    int GetFactoryIndex() const { return mFactoryIndex; }
    IPopupMenu& GetMenu() { return mMenu; }

private:
    void SendAction(int action);
    void Activate(const IPreset& preset);
    static bool Inside(const IRECT& r, float x, float y);
    IRECT ButtonRect(const Button& b) const;

    Plugin& mPlugin;
    IRECT mMenuArea, mTextArea;
    Button mPrevious, mNext;
    Actions mActions;
    PresetLists& mLists;
    std::string mDialogFolder, mUserFolder, mExtension, mSecondExtension;
    int mNameLength;
    bool mButtons, mUserPresetsAsFiles;

    std::string mChosenPath;
    IPopupMenu mMenu;
    IPopupMenu* mFactoryMenu = nullptr;
    IPopupMenu* mUserMenu = nullptr;
    int mLoadItem = -1, mResetItem = -1, mSaveItem = -1, mSaveDefaultItem = -1;
    int mFactoryIndex = 0;
    bool mPreviousPressed = false, mNextPressed = false, mHover = false;
};
