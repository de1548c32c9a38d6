// Tooltips after the mouse rests, message boxes that fit the editor, and the desktop's file chooser run beside the
// host with an argument list.
#include "framework/os/ChildProcess.h"
#include "framework/os/FileChooser.h"
#include "tests/framework/graphics/FakePath.h"
#include "tests/framework/graphics/TestEditor.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using namespace testing_support;

namespace
{
// Checks what an editor lays over its controls, tooltips and message boxes, and the file chooser
// it runs as a child process. Tooltips are driven by counted timer ticks, while the chooser needs
// real time: its answer is picked up on the timer, so WaitFor() calls OnTimer() every 5 ms, for at
// most 500 rounds or about 2.5 seconds, and then asks done() a last time. A FakePath decides which
// chooser programs can be found, and it is declared before the editor so that PATH is restored
// only after the editor has closed.
template <typename Done> bool WaitFor(TestEditor& e, Done done)
{
    for (int i = 0; i < 500 && !done(); ++i)
    {
        e.g->OnTimer();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}
} // namespace

TEST(Tooltip, ShowsAfterTheMouseRestsAndFollowsTheSetting)
{
    TestEditor e;
    auto* probe = e.Attach(new ProbeControl(IRECT(10, 10, 50, 50)));
    probe->SetTooltip("Input gain");
    auto* disabled = e.Attach(new ProbeControl(IRECT(60, 10, 100, 50)));
    disabled->SetTooltip("Unavailable here");
    disabled->SetDisabled(true);
    e.g->OnMouseMove(20, 20, IMouseMod());
    // Ten ticks must be too few and thirty in all enough, so the delay may be anything from 11 to
    // 30 ticks.
    e.Ticks(10);
    EXPECT_EQ(e.g->GetShownTooltip(), nullptr);
    e.Ticks(20);
    ASSERT_NE(e.g->GetShownTooltip(), nullptr);
    EXPECT_STREQ(e.g->GetShownTooltip(), "Input gain");
    // Moving on to another control hides the tip at once, and the wait begins anew.
    e.g->OnMouseMove(70, 20, IMouseMod());
    EXPECT_EQ(e.g->GetShownTooltip(), nullptr);
    e.Ticks(30);
    EXPECT_STREQ(e.g->GetShownTooltip(), "Unavailable here") << "a disabled control still explains itself";
    e.g->EnableTooltips(false);
    e.Ticks(30);
    EXPECT_EQ(e.g->GetShownTooltip(), nullptr);
}

TEST(MessageBox, FitsTheSmallestEditorAndAnswers)
{
    TestEditor e(EAPI::kAAX, 140, 90);
    std::vector<EMsgBoxResult> answers;
    e.g->ShowMessageBox("A newer version is available. Visit the product page to download it; your settings stay.",
                        "Check for update", EMsgBoxType::YesNo, [&](EMsgBoxResult r) { answers.push_back(r); });
    e.g->ShowMessageBox("Second", "Queued", EMsgBoxType::OK, [&](EMsgBoxResult r) { answers.push_back(r); });
    const IRECT box = e.g->GetMessageBoxBounds();
    EXPECT_GE(box.L, 0.f);
    EXPECT_GE(box.T, 0.f);
    EXPECT_LE(box.R, 140.f);
    EXPECT_LE(box.B, 90.f);
    // Covers the whole editor and is attached after the box opened, so a click that got past the
    // box would be counted here.
    auto* probe = e.Attach(new ProbeControl(e.g->GetBounds()));
    e.Click(1, 1);
    EXPECT_EQ(probe->downs, 0) << "the box is modal";
    const std::vector<IRECT> buttons = e.g->GetMessageBoxButtons();
    ASSERT_EQ(buttons.size(), 2u);
    for (const IRECT& b : buttons) EXPECT_TRUE(b.L >= box.L && b.R <= box.R && b.B <= box.B);
    // Yes comes first and No second, so index 1 answers No.
    e.Click(buttons[1].MW(), buttons[1].MH());
    EXPECT_EQ(answers, (std::vector<EMsgBoxResult>{EMsgBoxResult::No}));
    // The second box is open as soon as the first is answered, with no tick between them.
    ASSERT_TRUE(e.g->IsMessageBoxOpen()) << "the queued box follows";
    IKeyPress enter;
    enter.key = EKey::Enter;
    e.g->OnKeyDown(enter);
    EXPECT_EQ(answers.back(), EMsgBoxResult::OK);
    EXPECT_FALSE(e.g->IsMessageBoxOpen());
}

TEST(FileChooser, RunsBesideTheHostAndTakesItsArgumentsLiterally)
{
    FakePath path;
    const std::string marker = (path.Dir() / "ran").string();
    // The stand-in prints its arguments, one a line, then a chosen file.
    path.Add("zenity", "for a in \"$@\"; do echo \"ARG:$a\" >> '" + (path.Dir() / "args").string() +
                           "'; done\necho /presets/Warm\n");
    TestEditor e;
    std::string chosen = "unset";
    // To a shell this folder would contain a command substitution. It has to reach the chooser as
    // one argument, character for character, with only a slash added at its end.
    const std::string folder = "/tmp/$(touch " + marker + ")";
    e.g->PromptForFile(folder, "qxs", true, [&](const std::string& p) { chosen = p; });
    EXPECT_EQ(chosen, "unset") << "the prompt does not block";
    ASSERT_TRUE(WaitFor(e, [&] { return chosen != "unset"; }));
    EXPECT_EQ(chosen, "/presets/Warm.qxs") << "a saved file gets the extension";
    EXPECT_FALSE(std::filesystem::exists(marker)) << "no shell ever saw the folder";
    const auto args = ReadFile((path.Dir() / "args").c_str());
    const std::string text(args.begin(), args.end());
    EXPECT_NE(text.find("ARG:--filename=" + folder + "/\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ARG:--save\n"), std::string::npos);
}

TEST(FileChooser, ACancelledChooserGivesAnEmptyPath)
{
    FakePath path;
    // With no zenity on PATH, the prompt falls back to kdialog. Exit code 1 without any output
    // stands for a cancelled dialog.
    path.Add("kdialog", "exit 1");
    TestEditor e;
    // A starting value no chooser returns, so an empty path can be told from a callback that never
    // ran.
    std::string chosen = "unset";
    e.g->PromptForFile("/tmp", "qxs", false, [&](const std::string& p) { chosen = p; });
    ASSERT_TRUE(WaitFor(e, [&] { return chosen != "unset"; }));
    EXPECT_EQ(chosen, "");
}

TEST(FileChooser, WithoutAChooserAMessageSaysWhatToInstall)
{
    FakePath path;
    TestEditor e;
    std::string chosen = "unset";
    e.g->PromptForFile("/tmp", "qxs", false, [&](const std::string& p) { chosen = p; });
    // With no chooser to start, the callback runs before PromptForFile() returns, so no ticks are
    // needed.
    EXPECT_EQ(chosen, "");
    EXPECT_TRUE(e.g->IsMessageBoxOpen());
}

TEST(FileChooser, AnEditorClosedWhileTheChooserIsOpenEndsIt)
{
    FakePath path;
    path.Add("zenity", "/bin/sleep 30");
    auto chooser = FileChooser::Start(FileChooser::Mode::Open, "/tmp", "qxs", "Open");
    ASSERT_NE(chooser, nullptr);
    const auto start = std::chrono::steady_clock::now();
    // Destroying the chooser has to end the child. Waiting for it to finish would take 30 seconds,
    // far over the limit of 5.
    chooser.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}
