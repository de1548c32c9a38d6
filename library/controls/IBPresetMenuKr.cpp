// Preset activation through framework slot 0, stepping, the menu and its file prompts.
#include "library/controls/IBPresetMenuKr.h"

#include "framework/graphics/IGraphics.h"
#include "framework/os/Utf8.h"
#include "framework/plugin/Plugin.h"
#include "library/PresetLists.h"
#include "library/controls/ControlSupport.h"
#include "library/controls/PresetName.h"

namespace
{
// Loads presets by copying them into slot 0 and restoring that slot, whether they come from the
// arrow buttons or from the menu, except that user presets kept as files are loaded by an action.
// The actions carry no data: the receiver reads the path through GetChosenPath, so it must be
// stored before the action is sent. The menu lists follow the order of mLists, which makes a
// chosen index a list index. The plug-in and the lists are held by reference and must outlive the
// control.
constexpr std::size_t kMaxPresetName = 255;

const IPreset* At(const std::vector<std::unique_ptr<IPreset>>& list, int index)
{
    // The test for a negative index has to precede the cast, which would turn -1 into a huge
    // position. Callers get null for an index outside the list.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].get() : nullptr;
}
} // namespace

IBPresetMenuKr::IBPresetMenuKr(Plugin& plugin, const IRECT& bounds, const IRECT& menuArea, const IRECT& textArea,
                               const IText& text, const Button& previous, const Button& next, const Actions& actions,
                               PresetLists& lists, const std::string& folder, const std::string& extension,
                               const std::string& secondExtension, int nameLength, bool buttons,
                               bool userPresetsAsFiles)
    : IControl(bounds), mPlugin(plugin), mMenuArea(menuArea), mTextArea(textArea), mPrevious(previous), mNext(next),
      mActions(actions), mLists(lists), mDialogFolder(folder), mUserFolder(folder), mExtension(extension),
      mSecondExtension(secondExtension), mNameLength(nameLength), mButtons(buttons),
      mUserPresetsAsFiles(userPresetsAsFiles)
{
    mText = text;
    mDblAsSingleClick = true; // a double click is two single clicks
}

bool IBPresetMenuKr::Inside(const IRECT& r, float x, float y)
{
    return r.Contains(x, y);
}

IRECT IBPresetMenuKr::ButtonRect(const Button& b) const
{
    // A button is as large as one frame of its bitmap; clicks and drawing use the same rectangle.
    return IRECT::MakeXYWH(static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.bitmap.FrameWidth()),
                           static_cast<float>(b.bitmap.FrameHeight()));
}

void IBPresetMenuKr::SendAction(int action)
{
    if (action != -1) SendActionTag(*this, action);
}

void IBPresetMenuKr::Activate(const IPreset& preset)
{
    // The flag covers the restore and the report to the host, and is cleared before the afterLoad
    // action goes out.
    mLists.restrictRestore = true;
    CopyPresetToSlot(mPlugin, preset, 0);
    mPlugin.RestorePreset(0);
    mPlugin.InformHostOfAllParams();
    mLists.restrictRestore = false;
    SendAction(mActions.afterLoad);
}

void IBPresetMenuKr::OnMouseDown(float x, float y, const IMouseMod&)
{
    if (Inside(mMenuArea, x, y))
    {
        // The rescan action goes out before the menu is built, so that changes it makes to the
        // lists already show in this menu.
        SendAction(mActions.rescan);
        SetDirty(false);
        BuildPresetMenu();
        SetDirty(false);
        return;
    }
    if (!mButtons) return;
    if (Inside(ButtonRect(mPrevious), x, y))
    {
        // At the first preset the index is put back to 0 and nothing is loaded again; from index 2
        // the press loads entry 1.
        if (--mFactoryIndex < 0)
            mFactoryIndex = 0;
        else if (const IPreset* p = At(mLists.factory, mFactoryIndex))
            Activate(*p);
        mPreviousPressed = true;
        SetDirty(false);
    }
    else if (Inside(ButtonRect(mNext), x, y))
    {
        // With five presets, index 4 becomes 5 and is put back to 4 without loading. An empty list
        // would give -1, which max raises to 0.
        if (++mFactoryIndex >= static_cast<int>(mLists.factory.size()))
            mFactoryIndex = std::max(0, static_cast<int>(mLists.factory.size()) - 1);
        else if (const IPreset* p = At(mLists.factory, mFactoryIndex))
            Activate(*p);
        mNextPressed = true;
        SetDirty(false);
    }
}

void IBPresetMenuKr::OnMouseUp(float, float, const IMouseMod&)
{
    // Both are cleared, since the release may come when the pointer is no longer over the pressed
    // button.
    mPreviousPressed = mNextPressed = false;
    SetDirty(false);
}

void IBPresetMenuKr::OnMouseOver(float x, float y, const IMouseMod& mod)
{
    IControl::OnMouseOver(x, y, mod);
    if (mHover) return;
    mHover = true;
    SetDirty(false);
}

void IBPresetMenuKr::OnMouseOut()
{
    IControl::OnMouseOut();
    mHover = false;
    SetDirty(false);
}

void IBPresetMenuKr::BuildPresetMenu()
{
    mMenu.Clear();
    // The old submenu pointers are dropped with the cleared items. A list that is empty leaves its
    // pointer null, so no selection can match it.
    mFactoryMenu = mUserMenu = nullptr;
    mMenu.AddItem(">> Preset menu <<");
    mMenu.AddSeparator();
    mLoadItem = mMenu.AddItem("Load preset ...");
    mResetItem = mMenu.AddItem("Reset to default");
    mMenu.AddSeparator();
    mSaveItem = mMenu.AddItem("Save preset ...");
    mSaveDefaultItem = mMenu.AddItem("Save as default");
    if (!mLists.factory.empty())
    {
        mMenu.AddSeparator();
        mFactoryMenu = mMenu.AddSubmenu("Factory");
        for (const auto& preset : mLists.factory) mFactoryMenu->AddItem(preset->name.c_str());
    }
    if (!mLists.user.empty())
    {
        mMenu.AddSeparator();
        mUserMenu = mMenu.AddSubmenu("User");
        for (const auto& preset : mLists.user) mUserMenu->AddItem(preset->name.c_str());
    }
    if (GetUI()) GetUI()->CreatePopupMenu(*this, mMenu, mRECT);
}

void IBPresetMenuKr::OnPopupMenuSelection(IPopupMenu* menu, int)
{
    if (!menu) return;
    const int chosen = menu->GetChosenItemIdx();
    IGraphics* g = GetUI();
    if (menu == &mMenu)
    {
        if (chosen == mLoadItem)
        {
            // The path of an earlier prompt is cleared at once, so it cannot be taken for the new
            // choice while the chooser is open.
            mChosenPath.clear();
            // The chooser runs beside the host; the load action follows when it closes, with an empty path when
            // it was cancelled.
            if (g)
                g->PromptForFile(mDialogFolder, mExtension, false,
                                 [this](const std::string& path)
                                 {
                                     // The lambda captures this, so the control must still exist
                                     // when the chooser closes. Both actions go out even after a
                                     // cancelled prompt, so the load receiver has to accept an
                                     // empty path.
                                     mChosenPath = path;
                                     SendAction(mActions.load);
                                     SendAction(mActions.afterLoad);
                                 });
        }
        else if (chosen == mResetItem)
        {
            // Reset takes the same way through slot 0 as Activate, but without setting
            // restrictRestore, and sends afterReset before afterLoad.
            CopyPresetToSlot(mPlugin, mLists.scratch, 0);
            mPlugin.RestorePreset(0);
            mPlugin.InformHostOfAllParams();
            SendAction(mActions.afterReset);
            SendAction(mActions.afterLoad);
        }
        else if (chosen == mSaveItem)
        {
            mChosenPath.clear();
            if (g)
                g->PromptForFile(mDialogFolder, mExtension, true,
                                 [this](const std::string& path)
                                 {
                                     // Saving sends no afterLoad, as the current preset is not
                                     // replaced.
                                     mChosenPath = path;
                                     SendAction(mActions.save);
                                 });
        }
        else if (chosen == mSaveDefaultItem)
            SendAction(mActions.saveDefault);
    }
    else if (menu == mFactoryMenu && chosen >= 0)
    {
        // The index is stored so that the previous and next buttons continue from the chosen
        // preset.
        mFactoryIndex = chosen;
        if (const IPreset* p = At(mLists.factory, chosen)) Activate(*p);
    }
    else if (menu == mUserMenu && chosen >= 0)
    {
        // A user preset has no place in the factory list, so stepping starts over: the next button
        // then loads factory entry 1, if there is one.
        mFactoryIndex = 0;
        const IPreset* p = At(mLists.user, chosen);
        if (p && mUserPresetsAsFiles)
        {
            // The name comes from inside a preset file: it may only name a file in the data folder.
            mChosenPath.clear();
            // The extension is expected without its dot: folder "user", name "Pad" and extension
            // "abc" give "user/Pad.abc". A name that fails the check leaves the path empty, and
            // the load action is still sent.
            if (IsSafePresetFileName(p->name))
                mChosenPath = mUserFolder + (mUserFolder.empty() || mUserFolder.back() == '/' ? "" : "/") + p->name +
                              "." + mExtension;
            // As in Activate, the flag spans the loading step and is cleared before afterLoad.
            mLists.restrictRestore = true;
            SendAction(mActions.load);
            mLists.restrictRestore = false;
            SendAction(mActions.afterLoad);
        }
        else if (p)
            Activate(*p);
    }
    SetDirty(false);
}

void IBPresetMenuKr::Draw(IGraphics& g)
{
    if (mButtons)
    {
        g.DrawBitmap(mPrevious.bitmap, ButtonRect(mPrevious), mPreviousPressed ? 2 : 1, &mBlend);
        g.DrawBitmap(mNext.bitmap, ButtonRect(mNext), mNextPressed ? 2 : 1, &mBlend);
    }
    std::string name = mPlugin.GetPresetName(mPlugin.GetCurrentPresetIdx());
    // A UTF-8 character can take several bytes, so the cut uses an offset from the helper rather
    // than the bare number, which could split a character.
    name.resize(utf8::OffsetOf(name, kMaxPresetName));
    // The hover colour goes into a copy, so mText keeps its normal colour; alpha is left as it
    // was.
    IText style = mText;
    if (mHover) style.fgColor.R = style.fgColor.G = style.fgColor.B = 255;
    g.DrawText(style, ShortenPresetName(name, mNameLength).c_str(), mTextArea, &mBlend);
    // The tooltip takes the name before ShortenPresetName and is renewed on drawing, which keeps
    // it in step with the name shown.
    SetTooltip(("Preset menu: " + name).c_str());
}
