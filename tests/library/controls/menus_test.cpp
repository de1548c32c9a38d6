// The plug-in menu and the preset bar: items, check marks, what each choice does, and names shown and used as files.
#include "framework/os/ChildProcess.h"
#include "library/PresetLists.h"
#include "library/controls/IBInfoMenuKr.h"
#include "library/controls/IBPresetMenuKr.h"
#include "library/controls/PresetName.h"
#include "tests/framework/graphics/FakePath.h"
#include "tests/framework/graphics/TestEditor.h"
#include "tests/support/MenuTexts.h"

#include <chrono>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <thread>

using namespace testing_support;

namespace
{
IBitmap Bitmap(IGraphics* g, int w, int h, int n)
{
    const std::string name = "m" + std::to_string(w) + "x" + std::to_string(h) + "_" + std::to_string(n) + ".png";
    TestResources::Get().AddPng(name, w, h, n);
    return g->LoadBitmap(name.c_str(), n);
}

// Returns the first item with exactly this text, or -1 when there is none. Choose passes the index
// to GetMenuItemRect under ASSERT_TRUE before it uses it with GetItem.
int IndexOf(const IPopupMenu& menu, const std::string& text)
{
    for (int i = 0; i < menu.NItems(); ++i)
        if (text == menu.GetItem(i)->GetText()) return i;
    return -1;
}

// Chooses the item with this text in the open menu (or, by hovering `via`, in its submenu).
void Choose(TestEditor& e, IPopupMenu& menu, const std::string& text, const std::string& via = "")
{
    // The menu has to be open already, as the places of its items are asked from the graphics. A
    // failed ASSERT leaves this function but not the calling test, which goes on with nothing
    // chosen.
    int level = 0;
    IPopupMenu* target = &menu;
    if (!via.empty())
    {
        IRECT r;
        ASSERT_TRUE(e.g->GetMenuItemRect(0, IndexOf(menu, via), r));
        e.g->OnMouseMove(r.MW(), r.MH(), IMouseMod());
        target = menu.GetItem(IndexOf(menu, via))->GetSubmenu();
        level = 1;
    }
    IRECT r;
    ASSERT_TRUE(e.g->GetMenuItemRect(level, IndexOf(*target, text), r)) << text;
    e.g->OnMouseMove(r.MW(), r.MH(), IMouseMod());
    e.Click(r.MW(), r.MH());
}

constexpr int kTooltips = 0, kAutoCheck = 1, kMeterScale = 2;

struct MenuEditor : TestEditor
{
    // The config is taken by value because the constructor completes it: privateParams has to
    // point at this object's own fixedScale, which replaces anything the caller put there.
    explicit MenuEditor(IBInfoMenuKr::Config config) : TestEditor(EAPI::kVST3, 300, 400)
    {
        // A double with steps of 0.1, not a bool, so that a test can store 0.7 between off and on.
        plugin.GetParam(kTooltips)->InitDouble("Tooltips", 1.0, 0.0, 1.0, 0.1);
        plugin.GetParam(kAutoCheck)->InitBool("Online Update Check", false);
        plugin.GetParam(kMeterScale)->InitEnum("Meter Scale", 0, {"Small", "Large"});
        fixedScale.InitEnum("Fixed GUI Scale", 0, {"Off", "75%", "100%", "125%", "150%"});
        config.privateParams = {&fixedScale};
        menu = Attach(new IBInfoMenuKr(plugin, 7, 7, Bitmap(g, 16, 16, 2), std::move(config)), 1);
    }
    void Open()
    {
        // (299, 399) is the far corner of the 300 x 400 editor, away from the icon. Without this
        // press, the click on the icon would meet a menu that is still open.
        if (g->IsPopupMenuOpen()) g->OnMouseDown(299, 399, IMouseMod(true)); // dismiss the one still open
        Click(10, 10);
    }
    IParam fixedScale;
    IBInfoMenuKr* menu = nullptr;
};

IBInfoMenuKr::Config TiltLikeConfig(const std::string& folder)
{
    IBInfoMenuKr::Config c;
    c.aboutAction = 16;
    c.checkNowAction = 17;
    c.dataFolder = folder;
    c.changelogAddress = ChangelogAddress("", "rambeth");
    c.tooltipsParam = kTooltips;
    c.autoCheckParam = kAutoCheck;
    c.resetScaleAction = 24;
    c.minScaleAction = 25;
    c.extraActions = {21};
    c.extraTexts = {"Save to default"};
    c.firstPrivateAction = 26;
    return c;
}
} // namespace

TEST(PluginMenu, ListsItsItemsInOrderAndLeavesOutWhatIsNotGiven)
{
    MenuEditor e(TiltLikeConfig("/data"));
    e.Open();
    ASSERT_TRUE(e.g->IsPopupMenuOpen());
    // Meter Scale is missing although the plugin has that parameter, because config.params is
    // empty. Fixed GUI Scale is there because MenuEditor puts it into privateParams.
    EXPECT_EQ(MenuTexts(e.menu->GetMenu()),
              (std::vector<std::string>{">> Plugin menu <<", "-", "About ...", "-", "Open manual ...", "Changelog ...",
                                        "Check for updates now ...", "Check for updates automatically", "-",
                                        "Open data folder ...", "-", "Tooltips", "-", "Reset GUI scale",
                                        "Set Min GUI scale", "-", "Fixed GUI Scale", "-", "Save to default"}));
    Choose(e, e.menu->GetMenu(), "Save to default");
    EXPECT_EQ(e.plugin.changes.back().idx, 21);
    EXPECT_EQ(e.plugin.changes.back().source, kUI);
}

TEST(PluginMenu, TogglesCheckMarksFromTheCurrentValues)
{
    MenuEditor e(TiltLikeConfig("/data"));
    e.Open();
    IPopupMenu& menu = e.menu->GetMenu();
    EXPECT_TRUE(menu.GetItem(IndexOf(menu, "Tooltips"))->GetChecked());
    EXPECT_FALSE(menu.GetItem(IndexOf(menu, "Check for updates automatically"))->GetChecked());
    Choose(e, menu, "Tooltips");
    EXPECT_DOUBLE_EQ(e.plugin.GetParam(kTooltips)->Value(), 0.0);
    // One toggle is one complete gesture for the host: begin, the new value, end, all for
    // parameter 0.
    EXPECT_EQ(e.plugin.edits, (std::vector<Edit>{{"begin", 0, 0.0}, {"value", 0, 0.0}, {"end", 0, 0.0}}));
    e.Open();
    EXPECT_FALSE(menu.GetItem(IndexOf(menu, "Tooltips"))->GetChecked());
    // 0.7 counts as 0: no mark, and choosing it sets 1.
    e.plugin.GetParam(kTooltips)->Set(0.7);
    e.Open();
    EXPECT_FALSE(menu.GetItem(IndexOf(menu, "Tooltips"))->GetChecked());
    Choose(e, menu, "Tooltips");
    EXPECT_DOUBLE_EQ(e.plugin.GetParam(kTooltips)->Value(), 1.0);
}

TEST(PluginMenu, ParameterSubmenusSetOnlyANewValue)
{
    IBInfoMenuKr::Config c = TiltLikeConfig("/data");
    c.params = {kMeterScale};
    MenuEditor e(c);
    e.Open();
    Choose(e, e.menu->GetMenu(), "Small", "Meter Scale");
    EXPECT_TRUE(e.plugin.edits.empty()) << "the current entry: no host notification";
    e.Open();
    Choose(e, e.menu->GetMenu(), "Large", "Meter Scale");
    EXPECT_EQ(e.plugin.GetParam(kMeterScale)->Int(), 1);
    EXPECT_EQ(e.plugin.edits.size(), 3u);
    e.Open();
    const IPopupMenu* sub = e.menu->GetMenu().GetItem(IndexOf(e.menu->GetMenu(), "Meter Scale"))->GetSubmenu();
    EXPECT_TRUE(sub->GetItem(1)->GetChecked());
    e.g->OnMouseDown(299, 399, IMouseMod(true)); // dismiss
}

TEST(PluginMenu, APrivateParameterIsSetDirectlyAndItsCommandSent)
{
    MenuEditor e(TiltLikeConfig("/data"));
    e.Open();
    Choose(e, e.menu->GetMenu(), "150%", "Fixed GUI Scale");
    // 150% is the fifth entry, so its value is 4. The command 26 is firstPrivateAction, as
    // fixedScale is the first private parameter. It is not among the plugin's own parameters, so
    // no edit is reported to the host.
    EXPECT_EQ(e.fixedScale.Int(), 4);
    EXPECT_EQ(e.plugin.changes.back().idx, 26);
    EXPECT_TRUE(e.plugin.edits.empty());
}

TEST(PluginMenu, TheTitleSeparatorsAndDismissalDoNothing)
{
    MenuEditor e(TiltLikeConfig("/data"));
    e.Open();
    Choose(e, e.menu->GetMenu(), ">> Plugin menu <<");
    e.Open();
    e.g->OnMouseDown(299, 399, IMouseMod(true));
    EXPECT_TRUE(e.plugin.changes.empty());
    EXPECT_TRUE(e.plugin.edits.empty());
}

TEST(PluginMenu, OpensTheManualAndTheFolderAsPathsAndNoChangelogWithoutAServer)
{
    FakePath path;
    const std::string log = (path.Dir() / "opened").string();
    // The fake opener appends each argument as a line of its own, so a path that was split at its
    // spaces would show up as several lines.
    path.Add("xdg-open", "for a in \"$@\"; do echo \"$a\" >> '" + log + "'; done");
    // The spaces and the semicolon would be taken apart by a shell. The folder comes out whole if
    // it is passed as a single argument.
    MenuEditor e(TiltLikeConfig("/data/My Plug; rm -rf x"));
    for (const char* item : {"Open manual ...", "Changelog ...", "Open data folder ..."})
    {
        e.Open();
        Choose(e, e.menu->GetMenu(), item);
    }
    // Each opener runs on its own, so the two may finish in either order.
    std::multiset<std::string> opened;
    // Waits up to 300 x 10 ms = 3 seconds, but leaves as soon as both lines are there. The
    // changelog item adds none, as it has no address.
    for (int i = 0; i < 300 && opened.size() < 2; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto bytes = ReadFile(log.c_str());
        std::istringstream lines(std::string(bytes.begin(), bytes.end()));
        opened.clear();
        for (std::string line; std::getline(lines, line);) opened.insert(line);
    }
    EXPECT_EQ(opened,
              (std::multiset<std::string>{"/data/My Plug; rm -rf x/TestPlug manual.pdf", "/data/My Plug; rm -rf x"}));
    EXPECT_EQ(ChangelogAddress("https://example.org/", "rambeth"), "https://example.org/products/rambeth#Changelog");
    ChildProcess::ReapDetached();
}

TEST(PluginMenu, AnEmptyDataFolderOpensNothing)
{
    FakePath path;
    path.Add("xdg-open", "exit 0");
    MenuEditor e(TiltLikeConfig(""));
    e.Open();
    Choose(e, e.menu->GetMenu(), "Open manual ...");
    e.Open();
    Choose(e, e.menu->GetMenu(), "Open data folder ...");
    EXPECT_TRUE(e.plugin.changes.empty());
}

TEST(PresetName, IsShortenedByCharacters)
{
    struct Case
    {
        std::string name;
        int n;
        std::string shown;
    };
    // Shortening keeps the start and the end around a 5-character " ... ". For 18 that leaves 13,
    // split as 7 and 6; for 22 it leaves 17, split as 9 and 8. A name of n characters or more is
    // cut, a shorter one is kept, and a limit as small as 6 leaves the name whole. In the last
    // case the first 7 characters take 10 bytes, so cutting by bytes would give another result.
    const Case cases[] = {
        {"Vocal Bright Deluxe", 18, "Vocal B ... Deluxe"}, // 19 characters
        {"Vocal Bright Delux", 18, "Vocal B ...  Delux"},  // exactly 18: shortened too
        {"Vocal Bright Delu", 18, "Vocal Bright Delu"},    // 17: whole
        {"RMS +3dB (AES-17) long name", 22, "RMS +3dB  ... ong name"},
        {"Anything at all", 6, "Anything at all"},
        {"\xC3\xA9t\xC3\xA9 \xC3\xA0 la plage du nord", 18, "\xC3\xA9t\xC3\xA9 \xC3\xA0 l ... u nord"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortenPresetName(c.name, c.n), c.shown) << c.name;
    EXPECT_EQ(ShortenPresetName("Vocal Bright Delux", 18).size(), 18u);
}

namespace
{
std::unique_ptr<IPreset> MakePreset(Plugin& plugin, const std::string& name, double value)
{
    // SerializeState writes the plugin's live state, so parameter 0 is changed for a moment and
    // put back afterwards. The other parameters go into the chunk with the values they have at
    // this time.
    const double saved = plugin.GetParam(0)->Value();
    plugin.GetParam(0)->Set(value);
    auto p = std::make_unique<IPreset>();
    p->initialized = true;
    p->name = name;
    plugin.SerializeState(p->chunk);
    plugin.GetParam(0)->Set(saved);
    return p;
}

struct PresetEditor : TestEditor
{
    PresetEditor(int nFactory, const std::vector<std::string>& users, IBPresetMenuKr::Actions actions,
                 bool asFiles = false)
        : TestEditor(EAPI::kAAX, 600, 300)
    {
        // The value tells the presets apart after a load: Factory 1 holds 0.01, Factory 2 holds
        // 0.02, and the user presets hold 0.9.
        for (int i = 0; i < nFactory; ++i)
            lists.factory.push_back(MakePreset(plugin, "Factory " + std::to_string(i), i / 100.0));
        for (const std::string& n : users) lists.user.push_back(MakePreset(plugin, n, 0.9));
        lists.scratch = *MakePreset(plugin, "Init", 0.0);
        // Runs during a restore, so the log shows the flag as it was at that moment, not as it is
        // left afterwards.
        plugin.onRestore = [this] { restrictLog.push_back(lists.restrictRestore); };
        const IBitmap b = Bitmap(g, 20, 20, 2);
        bar = Attach(new IBPresetMenuKr(plugin, IRECT(0, 0, 600, 30), IRECT(100, 0, 500, 30), IRECT(100, 0, 500, 30),
                                        IText(14, COLOR_WHITE, "sans"), {504, 5, b}, {530, 5, b}, actions, lists,
                                        "/data", "qxs", "", 18, true, asFiles),
                     3);
    }
    void Next() { Click(540, 15); }
    void Previous() { Click(514, 15); }
    PresetLists lists;
    std::vector<bool> restrictLog; // the restrict flag at each restore
    IBPresetMenuKr* bar = nullptr;
};

// 318 is sent for a chosen user preset file, 319 for a save, 321 for a rescan and 322 after a
// load. A -1 means that no command is sent.
IBPresetMenuKr::Actions StripActions()
{
    return {318, 319, 320, 321, -1, 322};
}
} // namespace

TEST(PresetBar, StepsThroughTheFactoryPresetsAndStopsAtTheEnds)
{
    PresetEditor e(18, {}, StripActions());
    e.Next();
    EXPECT_EQ(e.bar->GetFactoryIndex(), 1);
    EXPECT_NEAR(e.plugin.GetParam(0)->Value(), 0.01, 1e-12);
    EXPECT_EQ(e.plugin.changes.back().idx, 322);
    EXPECT_EQ(e.restrictLog, (std::vector<bool>{true})) << "restricted while restoring, cleared after";
    EXPECT_FALSE(e.lists.restrictRestore);
    for (int i = 0; i < 16; ++i) e.Next();
    EXPECT_EQ(e.bar->GetFactoryIndex(), 17);
    const std::size_t changes = e.plugin.changes.size();
    // Press and release are sent apart here, so that the pressed frame can be read from the screen
    // in between.
    e.g->OnMouseDown(540, 15, IMouseMod(true));
    EXPECT_EQ(e.bar->GetFactoryIndex(), 17);
    EXPECT_EQ(e.plugin.changes.size(), changes) << "past the end nothing loads";
    EXPECT_EQ(e.Pixel(540, 15), FrameColor(1)) << "the button still shows pressed";
    e.g->OnMouseUp(540, 15, IMouseMod(true));
    EXPECT_EQ(e.Pixel(540, 15), FrameColor(0));
    // Three more clicks than it takes to get from 17 to the first preset: the index stops at 0 and
    // does not wrap round.
    for (int i = 0; i < 20; ++i) e.Previous();
    EXPECT_EQ(e.bar->GetFactoryIndex(), 0);
}

TEST(PresetBar, AClickOnTheNameRescansAndOpensTheMenu)
{
    PresetEditor e(2, {"Mine"}, StripActions());
    e.Click(300, 15);
    EXPECT_EQ(e.plugin.changes.back().idx, 321) << "rescan first";
    ASSERT_TRUE(e.g->IsPopupMenuOpen());
    EXPECT_EQ(MenuTexts(e.bar->GetMenu()),
              (std::vector<std::string>{">> Preset menu <<", "-", "Load preset ...", "Reset to default", "-",
                                        "Save preset ...", "Save as default", "-", "Factory", "-", "User"}));
    e.g->OnMouseDown(300, 290, IMouseMod(true));
    EXPECT_EQ(e.plugin.changes.size(), 1u) << "dismissed after the rescan";
}

TEST(PresetBar, AUserPresetResetsTheFactoryIndex)
{
    PresetEditor e(5, {"Mine"}, StripActions());
    // Two steps bring the index to 2. If the user preset left it there, the last Next would load
    // preset 3 with 0.03 instead of 0.01.
    e.Next();
    e.Next();
    e.Click(300, 15);
    Choose(e, e.bar->GetMenu(), "Mine", "User");
    EXPECT_EQ(e.bar->GetFactoryIndex(), 0);
    EXPECT_NEAR(e.plugin.GetParam(0)->Value(), 0.9, 1e-12);
    e.Next();
    EXPECT_NEAR(e.plugin.GetParam(0)->Value(), 0.01, 1e-12) << "next is factory preset 1";
}

TEST(PresetBar, UserPresetFilesStayInsideTheDataFolder)
{
    PresetEditor e(1, {"Warm", "../../outside", "sub/dir"}, StripActions(), true);
    std::vector<std::string> paths;
    e.plugin.onChange = [&](int idx)
    {
        if (idx == 318) paths.push_back(e.bar->GetChosenPath());
    };
    for (const char* name : {"Warm", "../../outside", "sub/dir"})
    {
        e.Click(300, 15);
        Choose(e, e.bar->GetMenu(), name, "User");
    }
    // The plain name gets the folder in front and the extension behind. The two names with a slash
    // give an empty path, and the command is still sent for them, hence three entries.
    EXPECT_EQ(paths, (std::vector<std::string>{"/data/Warm.qxs", "", ""}));
}

TEST(PresetBar, ResetRestoresEverythingAndAMeterLikeBarSendsNoAfterLoad)
{
    PresetEditor e(3, {}, {31, 32, 33, 34, -1, -1});
    // Set after the constructor has taken the presets, so the default state still holds 0.0 for
    // parameter 3 and the reset has something to undo.
    e.plugin.GetParam(3)->Set(0.5);
    e.Click(300, 15);
    Choose(e, e.bar->GetMenu(), "Reset to default");
    EXPECT_DOUBLE_EQ(e.plugin.GetParam(3)->Value(), 0.0);
    EXPECT_EQ(e.restrictLog, (std::vector<bool>{false})) << "a reset restores every parameter";
    e.Click(300, 15);
    Choose(e, e.bar->GetMenu(), "Factory 2", "Factory");
    EXPECT_EQ(e.bar->GetFactoryIndex(), 2);
    for (const Change& c : e.plugin.changes) EXPECT_TRUE(c.source != kUI || c.idx == 34) << "only the rescans";
}

TEST(PresetBar, SaveAsksForAFileAndThenSendsItsCommand)
{
    FakePath path;
    // The fake dialog answers with a path that has no extension; the preset bar has to add it.
    path.Add("zenity", "echo /data/Bright");
    PresetEditor e(1, {}, StripActions());
    std::string saved = "none";
    e.plugin.onChange = [&](int idx)
    {
        if (idx == 319) saved = e.bar->GetChosenPath();
    };
    e.Click(300, 15);
    Choose(e, e.bar->GetMenu(), "Save preset ...");
    for (int i = 0; i < 400 && saved == "none"; ++i)
    {
        // The dialog runs as a process of its own and its answer is picked up on the timer, so the
        // test has to drive the timer itself. It gives up after 400 x 5 ms = 2 seconds.
        e.g->OnTimer();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(saved, "/data/Bright.qxs");
}
