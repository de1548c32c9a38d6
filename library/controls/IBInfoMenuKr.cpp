// The plug-in menu's items, in their fixed order, and what each choice does.
#include "library/controls/IBInfoMenuKr.h"

#include "framework/graphics/IGraphics.h"
#include "framework/plugin/IPluginBase.h"
#include "library/controls/ControlSupport.h"

// Builds the plug-in menu afresh when the button is pressed and turns the chosen entry into an
// action, a parameter change or an opened document. BuildPluginMenu records the indexes of the
// items and the pointers of the submenus it adds, and OnPopupMenuSelection finds the choice by
// comparing with those records, so the two have to change together. Submenu entries stand for
// consecutive whole values counted from the parameter's minimum. Host parameters are changed
// through methods that also tell the host, while private ones are set directly and followed by an
// action.
std::string ChangelogAddress(const std::string& server, const char* slug)
{
    if (server.empty() || !slug) return {};
    // Trailing slashes are removed so that the join has a single one: server "srv//" with slug
    // "eq" gives "srv/products/eq#Changelog".
    std::string base = server;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/products/" + slug + "#Changelog";
}

IBInfoMenuKr::IBInfoMenuKr(IPluginBase& plugin, int x, int y, const IBitmap& bitmap, Config config)
    : IControl(FrameRect(static_cast<float>(x), static_cast<float>(y), bitmap)), IBitmapBase(bitmap), mPlugin(plugin),
      mConfig(std::move(config))
{
}

void IBInfoMenuKr::Draw(IGraphics& g)
{
    DrawFrameCentred(g, *this, mHover ? 2 : 1);
}

void IBInfoMenuKr::OnMouseDown(float, float, const IMouseMod&)
{
    SetDirty(false);
    BuildPluginMenu();
}

void IBInfoMenuKr::OnMouseUp(float, float, const IMouseMod&)
{
    SetDirty(false);
}

void IBInfoMenuKr::OnMouseOver(float x, float y, const IMouseMod& mod)
{
    IControl::OnMouseOver(x, y, mod);
    // A redraw is asked for on entry alone, not on further movement inside; OnMouseOut clears the
    // flag for the next entry.
    if (mHover) return;
    mHover = true;
    SetDirty(false);
}

void IBInfoMenuKr::OnMouseOut()
{
    IControl::OnMouseOut();
    mHover = false;
    SetDirty(false);
}

// Adds one item per whole value from minimum to maximum, so an item's index is its value minus the
// minimum. With a range of 1 to 4 and a current value of 3, item 2 is checked, and choosing item 2
// later gives back 1 + 2 = 3.
void IBInfoMenuKr::AddParamSubmenu(const IParam& param, bool checkCurrent, std::vector<IPopupMenu*>& into)
{
    IPopupMenu* sub = mMenu.AddSubmenu(param.GetName());
    const int current = param.Int();
    std::string text;
    for (int v = static_cast<int>(param.GetMin()), i = 0; v <= static_cast<int>(param.GetMax()); ++v, ++i)
    {
        param.GetDisplay(v, false, text);
        const int item = sub->AddItem(text.c_str());
        if (checkCurrent) sub->CheckItem(item, i == current - static_cast<int>(param.GetMin()));
    }
    into.push_back(sub);
}

void IBInfoMenuKr::BuildPluginMenu()
{
    // The records of the previous build are reset together with the menu, so an optional entry
    // left out this time keeps -1 or null rather than an index or pointer from the old menu.
    mMenu.Clear();
    mAboutItem = mManualItem = mChangelogItem = mCheckNowItem = mAutoCheckItem = -1;
    mDataFolderItem = mTooltipsItem = mResetSizeItem = mResetScaleItem = mMinScaleItem = -1;
    mChoiceMenu = nullptr;
    mParamMenus.clear();
    mPrivateMenus.clear();
    mExtraItems.clear();
    // A parameter that is not found counts as unchecked. The toggle in OnPopupMenuSelection tests
    // for the same value 1, so the mark and the switch agree.
    auto checked = [&](int paramIdx)
    {
        const IParam* p = mPlugin.GetParam(paramIdx);
        return p && p->Int() == 1 ? IPopupMenu::kChecked : IPopupMenu::kNoFlags;
    };

    mMenu.AddItem(">> Plugin menu <<");
    mMenu.AddSeparator();
    mAboutItem = mMenu.AddItem("About ...");
    mMenu.AddSeparator();
    mManualItem = mMenu.AddItem("Open manual ...");
    mChangelogItem = mMenu.AddItem("Changelog ...");
    if (mConfig.checkNowAction != -1) mCheckNowItem = mMenu.AddItem("Check for updates now ...");
    if (mConfig.autoCheckParam != -1)
        mAutoCheckItem = mMenu.AddItem("Check for updates automatically", checked(mConfig.autoCheckParam));
    mMenu.AddSeparator();
    mDataFolderItem = mMenu.AddItem("Open data folder ...");
    if (mConfig.tooltipsParam != -1)
    {
        mMenu.AddSeparator();
        mTooltipsItem = mMenu.AddItem("Tooltips", checked(mConfig.tooltipsParam));
    }
    if (const IParam* choice = mPlugin.GetParam(mConfig.choiceParam))
    {
        mMenu.AddSeparator();
        // AddParamSubmenu hands its pointer back by appending to a list, so a local list receives
        // the single submenu.
        std::vector<IPopupMenu*> one;
        AddParamSubmenu(*choice, true, one);
        mChoiceMenu = one.front();
    }
    if (mConfig.resetSizeAction != -1)
    {
        mMenu.AddSeparator();
        mResetSizeItem = mMenu.AddItem("Reset GUI size");
    }
    if (mConfig.resetScaleAction != -1)
    {
        mMenu.AddSeparator();
        mResetScaleItem = mMenu.AddItem("Reset GUI scale");
    }
    if (mConfig.minScaleAction != -1) mMinScaleItem = mMenu.AddItem("Set Min GUI scale");
    if (!mConfig.params.empty())
    {
        mMenu.AddSeparator();
        for (int paramIdx : mConfig.params)
        {
            // A parameter that is not found still takes a place, as null, so that mParamMenus[i]
            // keeps belonging to mConfig.params[i]. If the second of three is missing, the third
            // submenu still sits at index 2.
            if (const IParam* p = mPlugin.GetParam(paramIdx))
                AddParamSubmenu(*p, true, mParamMenus);
            else
                mParamMenus.push_back(nullptr);
        }
    }
    if (!mConfig.privateParams.empty())
    {
        mMenu.AddSeparator();
        // The pointers are dereferenced untested, so privateParams must not contain null. These
        // submenus carry no check mark.
        for (const IParam* p : mConfig.privateParams) AddParamSubmenu(*p, false, mPrivateMenus);
    }
    if (!mConfig.extraTexts.empty())
    {
        mMenu.AddSeparator();
        for (const std::string& text : mConfig.extraTexts) mExtraItems.push_back(mMenu.AddItem(text.c_str()));
    }
    // Without a graphics context the menu is still filled and readable through GetMenu, but it is
    // not opened.
    if (GetUI()) GetUI()->CreatePopupMenu(*this, mMenu, mRECT);
}

std::string IBInfoMenuKr::ManualPath() const
{
    std::string folder = mConfig.dataFolder;
    // An empty folder gets no slash, which would turn the bare file name into a path from the
    // root.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + mPlugin.GetPluginName() + " manual.pdf";
}

void IBInfoMenuKr::SendAction(int action)
{
    SendActionTag(*this, action);
}

void IBInfoMenuKr::SetParamFromMenu(int paramIdx, int value)
{
    IParam* param = mPlugin.GetParam(paramIdx);
    // Choosing the entry that is already current ends here, so the host sees no change.
    if (!param || param->Int() == value) return;
    param->Set(value);
    // Set has to come first, because Value and GetNormalized read the new state back from the
    // parameter. This call passes the plain value, the one to the host below the normalized value,
    // enclosed by Begin and End as one gesture.
    mPlugin.SendParameterValueFromDelegate(paramIdx, param->Value(), false);
    mPlugin.BeginInformHostOfParamChangeFromUI(paramIdx);
    mPlugin.SendParameterValueFromUI(paramIdx, param->GetNormalized());
    mPlugin.EndInformHostOfParamChangeFromUI(paramIdx);
}

void IBInfoMenuKr::SetParamValueFromMenu(int paramIdx, double value)
{
    IParam* param = mPlugin.GetParam(paramIdx);
    // Works like SetParamFromMenu, but compares the full value rather than its whole-number form.
    if (!param || param->Value() == value) return;
    param->Set(value);
    mPlugin.SendParameterValueFromDelegate(paramIdx, param->Value(), false);
    mPlugin.BeginInformHostOfParamChangeFromUI(paramIdx);
    mPlugin.SendParameterValueFromUI(paramIdx, param->GetNormalized());
    mPlugin.EndInformHostOfParamChangeFromUI(paramIdx);
}

void IBInfoMenuKr::OnPopupMenuSelection(IPopupMenu* menu, int)
{
    SetValue(0.0);
    SetDirty(false);
    if (!menu) return;
    // The index is a position within the menu that was used, so it means nothing until the pointer
    // comparisons below have told which menu that is.
    const int chosen = menu->GetChosenItemIdx();
    if (menu == &mMenu)
    {
        auto toggle = [&](int paramIdx)
        {
            const IParam* p = mPlugin.GetParam(paramIdx);
            if (p) SetParamValueFromMenu(paramIdx, p->Int() == 1 ? 0.0 : 1.0);
        };
        IGraphics* g = GetUI();
        if (chosen == mAboutItem)
        {
            // The item is present even when no action is configured; it then does nothing.
            if (mConfig.aboutAction >= 0) SendAction(mConfig.aboutAction);
        }
        else if (chosen == mCheckNowItem)
            SendAction(mConfig.checkNowAction);
        else if (chosen == mManualItem)
        {
            // A local file: opened directly, whatever the network.
            if (!mConfig.dataFolder.empty() && g) g->OpenURL(ManualPath().c_str());
        }
        else if (chosen == mChangelogItem)
        {
            if (!mConfig.changelogAddress.empty() && g) g->OpenURL(mConfig.changelogAddress.c_str());
        }
        else if (chosen == mDataFolderItem)
        {
            if (!mConfig.dataFolder.empty() && g) g->OpenURL(mConfig.dataFolder.c_str());
        }
        else if (chosen == mTooltipsItem)
            toggle(mConfig.tooltipsParam);
        else if (chosen == mAutoCheckItem)
            toggle(mConfig.autoCheckParam);
        else if (chosen == mResetSizeItem)
            SendAction(mConfig.resetSizeAction);
        else if (chosen == mResetScaleItem)
            SendAction(mConfig.resetScaleAction);
        else if (chosen == mMinScaleItem)
            SendAction(mConfig.minScaleAction);
        else
        {
            // Texts and actions are paired by position. With three texts and two actions, the
            // third item is shown but sends nothing.
            for (std::size_t i = 0; i < mExtraItems.size(); ++i)
                if (chosen == mExtraItems[i] && i < mConfig.extraActions.size()) SendAction(mConfig.extraActions[i]);
        }
        return;
    }
    if (menu == mChoiceMenu)
    {
        const IParam* p = mPlugin.GetParam(mConfig.choiceParam);
        // The parameter needs no test here, because mChoiceMenu is set only after GetParam has
        // returned it.
        SetParamFromMenu(mConfig.choiceParam, static_cast<int>(p->GetMin()) + chosen);
        return;
    }
    for (std::size_t i = 0; i < mParamMenus.size(); ++i)
    {
        // Null places are skipped by this comparison too, since menu is not null at this point.
        if (menu != mParamMenus[i]) continue;
        const IParam* p = mPlugin.GetParam(mConfig.params[i]);
        SetParamFromMenu(mConfig.params[i], static_cast<int>(p->GetMin()) + chosen);
        return;
    }
    for (std::size_t i = 0; i < mPrivateMenus.size(); ++i)
    {
        if (menu != mPrivateMenus[i]) continue;
        mConfig.privateParams[i]->Set(mConfig.privateParams[i]->GetMin() + chosen);
        // The action number tells the receiver which parameter changed: with firstPrivateAction
        // 20, the third one sends 22. The value is set before that, so the receiver can read it.
        SendAction(mConfig.firstPrivateAction + static_cast<int>(i));
        return;
    }
}
