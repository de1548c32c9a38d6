// The plug-in menu button: information, manual, change log, update checks, data folder, tooltips, editor size and
// scale, and a plug-in's own parameter submenus and commands.
#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IControl.h"
#include "framework/graphics/IPopupMenu.h"

#include <string>
#include <vector>

class IPluginBase;
class IParam;

// The change-log page of a product on the maker's server, or an empty address when no server is set.
std::string ChangelogAddress(const std::string& server, const char* slug);

class IBInfoMenuKr : public IControl, public IBitmapBase
{
public:
    struct Config
    {
        int aboutAction = -1;
        int checkNowAction = -1;
        std::string dataFolder;
        std::string changelogAddress;
        int tooltipsParam = -1;
        int autoCheckParam = -1;
        int choiceParam = -1;
        int resetSizeAction = -1;
        int resetScaleAction = -1;
        int minScaleAction = -1;
        std::vector<int> params;
        std::vector<int> extraActions;
        std::vector<std::string> extraTexts;
        std::vector<IParam*> privateParams; // the plug-in's, not host parameters
        int firstPrivateAction = -1;
    };

    // The bitmap has two frames: normal and mouse over.
    IBInfoMenuKr(IPluginBase& plugin, int x, int y, const IBitmap& bitmap, Config config);

    void Draw(IGraphics& g) override;
    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseUp(float x, float y, const IMouseMod& mod) override;
    void OnMouseOver(float x, float y, const IMouseMod& mod) override;
    void OnMouseOut() override;
    void OnPopupMenuSelection(IPopupMenu* menu, int valIdx) override;

    // Builds the menu from the current values and opens it below the control.
    void BuildPluginMenu();
    IPopupMenu& GetMenu() { return mMenu; }
    // The path "Open manual ..." opens: the plug-in's name and " manual.pdf" in the data folder.
    std::string ManualPath() const;

private:
    void SendAction(int action);
    void SetParamFromMenu(int paramIdx, int value);
    void SetParamValueFromMenu(int paramIdx, double value);
    void AddParamSubmenu(const IParam& param, bool checkCurrent, std::vector<IPopupMenu*>& into);

    IPluginBase& mPlugin;
    Config mConfig;
    IPopupMenu mMenu;
    int mAboutItem = -1, mManualItem = -1, mChangelogItem = -1, mCheckNowItem = -1, mAutoCheckItem = -1;
    int mDataFolderItem = -1, mTooltipsItem = -1, mResetSizeItem = -1, mResetScaleItem = -1, mMinScaleItem = -1;
    IPopupMenu* mChoiceMenu = nullptr;
    std::vector<IPopupMenu*> mParamMenus, mPrivateMenus;
    std::vector<int> mExtraItems;
    bool mHover = false;
};
