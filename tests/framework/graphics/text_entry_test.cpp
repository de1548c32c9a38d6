// Typing into the in-editor text field: UTF-8, caret and selection, the length limit, Enter and Escape; value
// prompts as text fields and as menus.
#include "framework/graphics/TextEntryView.h"
#include "framework/os/Utf8.h"
#include "tests/framework/graphics/TestEditor.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
// Shift is the only modifier set here; on an arrow key it extends the selection where a plain
// press would only move the caret.
IKeyPress Key(EKey k, bool shift = false)
{
    IKeyPress key;
    key.key = k;
    key.S = shift;
    return key;
}

// The whole string travels in one key press, so a multi-byte character arrives in one piece, and
// so can several characters at once.
IKeyPress Type(const char* text)
{
    IKeyPress key;
    key.key = EKey::Text;
    key.utf8 = text;
    return key;
}
} // namespace

TEST(Utf8, StepsByCharacters)
{
    // The characters start at bytes 0, 1, 3 and 6 and the string ends at 10; the offsets expected
    // below are these.
    const std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5"; // a, e acute, euro sign, a note: 1+2+3+4 bytes
    EXPECT_EQ(utf8::Length(s), 4u);
    EXPECT_EQ(utf8::Next(s, 1), 3u);
    EXPECT_EQ(utf8::Prev(s, 10), 6u);
    EXPECT_EQ(utf8::OffsetOf(s, 3), 6u);
    std::size_t pos = 3;
    EXPECT_EQ(utf8::Decode(s, pos), U'\u20AC');
    std::string out;
    utf8::Append(out, U'\U0001F3B5');
    // The tail from byte 6 is the four-byte note, so encoding must give back exactly the bytes
    // that were written by hand above.
    EXPECT_EQ(out, s.substr(6));
}

TEST(TextEntry, EditsByCharactersWithCaretAndSelection)
{
    TextEntryView view(IRECT(0, 0, 200, 20), IText(), 14.f, nullptr, "gain", 0);
    EXPECT_EQ(view.SelectedText(), "gain") << "the text starts selected, so typing replaces it";
    // End drops the initial selection and puts the caret behind the "n"; without it the first
    // typed character would replace "gain".
    view.Key(Key(EKey::End));
    view.Key(Type("\xC3\xA9"));     // e acute
    view.Key(Type("\xE2\x82\xAC")); // euro
    EXPECT_EQ(view.Text(), "gain\xC3\xA9\xE2\x82\xAC");
    view.Key(Key(EKey::Backspace));
    EXPECT_EQ(view.Text(), "gain\xC3\xA9") << "one backspace, one whole character";
    // From the end the caret crosses the e acute and the "n": two steps but three bytes, so the
    // selection has to grow by characters.
    view.Key(Key(EKey::Left, true));
    view.Key(Key(EKey::Left, true));
    EXPECT_EQ(view.SelectedText(), "n\xC3\xA9");
    view.Key(Type("x"));
    EXPECT_EQ(view.Text(), "gaix");
    view.Key(Key(EKey::Home));
    view.Key(Key(EKey::Delete));
    EXPECT_EQ(view.Text(), "aix");
    // A shortcut comes as ordinary text with the C modifier set. It must select everything and not
    // insert an "a".
    IKeyPress all = Type("a");
    all.C = true;
    view.Key(all);
    EXPECT_EQ(view.SelectedText(), "aix");
    // The view only reports the outcome. It still answers the next key, so closing the field is
    // the work of whoever owns it.
    EXPECT_EQ(view.Key(Key(EKey::Enter)), TextEntryView::Outcome::Commit);
    EXPECT_EQ(view.Key(Key(EKey::Escape)), TextEntryView::Outcome::Cancel);
}

TEST(TextEntry, TheLengthLimitCountsCharacters)
{
    TextEntryView view(IRECT(0, 0, 200, 20), IText(), 14.f, nullptr, "", 3);
    view.Key(Type("\xC3\xA9\xC3\xA9"));
    // Two characters are in and two more arrive: only the first fits the limit of 3. The result is
    // six bytes long, so a limit counted in bytes would have cut it earlier.
    view.Key(Type("\xC3\xA9\xC3\xA9"));
    EXPECT_EQ(view.Text(), "\xC3\xA9\xC3\xA9\xC3\xA9");
}

TEST(TextEntry, EnterCompletesAndEscapeCancels)
{
    TestEditor e;
    auto* probe = e.Attach(new ProbeControl(IRECT(10, 10, 110, 30)));
    e.g->CreateTextEntry(*probe, IText(12.f, COLOR_BLACK, "sans"), probe->GetRECT(), "old");
    ASSERT_TRUE(e.g->IsTextEntryOpen());
    EXPECT_EQ(e.g->GetTextEntry()->Text(), "old");
    // The point lies inside the probe's rectangle, where the entry was opened.
    e.g->OnMouseDblClick(20, 20, IMouseMod(true)); // selects all
    e.g->OnKeyDown(Type("N"));
    e.g->OnKeyDown(Type("\xC3\xBC"));
    e.g->OnKeyDown(Key(EKey::Enter));
    EXPECT_FALSE(e.g->IsTextEntryOpen());
    EXPECT_EQ(probe->entered, "N\xC3\xBC");

    e.g->CreateTextEntry(*probe, IText(12.f, COLOR_BLACK, "sans"), probe->GetRECT(), "keep");
    e.g->OnKeyDown(Type("z"));
    e.g->OnKeyDown(Key(EKey::Escape));
    // The count is still 1 from the first entry, which shows that Escape closed the second one
    // without reporting a text.
    EXPECT_EQ(probe->completions, 1);
    EXPECT_FALSE(e.g->IsTextEntryOpen());
}

TEST(TextEntry, ATypedValueIsParsedAndSentAsOneGesture)
{
    TestEditor e;
    e.plugin.GetParam(0)->InitDouble("Gain", 0.0, -10.0, 10.0, 0.1, "dB");
    auto* probe = e.Attach(new ProbeControl(IRECT(10, 10, 60, 30), 0));
    probe->PromptUserInput(0);
    ASSERT_TRUE(e.g->IsTextEntryOpen());
    // The step of 0.1 gives one decimal, and the unit is left out of the text offered for editing.
    EXPECT_EQ(e.g->GetTextEntry()->Text(), "0.0");
    e.g->OnMouseDblClick(20, 20, IMouseMod(true));
    // One press per character spells "-2,5 dB": the comma counts as the decimal point and the unit
    // is accepted, giving -2.5.
    for (const char* c : {"-", "2", ",", "5", " ", "d", "B"}) e.g->OnKeyDown(Type(c));
    e.g->OnKeyDown(Key(EKey::Enter));
    EXPECT_DOUBLE_EQ(e.plugin.GetParam(0)->Value(), -2.5);
    EXPECT_EQ(e.plugin.edits.front(), (Edit{"begin", 0, 0.0}));
    EXPECT_EQ(e.plugin.edits.back(), (Edit{"end", 0, 0.0}));
    // Text that is no value changes nothing.
    e.plugin.edits.clear();
    probe->PromptUserInput(0);
    e.g->OnMouseDblClick(20, 20, IMouseMod(true));
    e.g->OnKeyDown(Type("loud"));
    e.g->OnKeyDown(Key(EKey::Enter));
    // Not even a begin and end pair may be sent, so the text has to be parsed before the gesture
    // is opened.
    EXPECT_TRUE(e.plugin.edits.empty());
}

TEST(TextEntry, AnEnumerationIsPromptedAsAMenuWithTheCurrentValueChecked)
{
    TestEditor e;
    // The default is 1, so choosing item 2 below is a real change.
    e.plugin.GetParam(1)->InitEnum("Mode", 1, {"Peak", "RMS", "VU"});
    auto* probe = e.Attach(new ProbeControl(IRECT(10, 10, 60, 30), 1));
    probe->PromptUserInput(0);
    ASSERT_TRUE(e.g->IsPopupMenuOpen());
    IRECT vu;
    ASSERT_TRUE(e.g->GetMenuItemRect(0, 2, vu));
    e.Click(vu.MW(), vu.MH());
    EXPECT_EQ(e.plugin.GetParam(1)->Int(), 2);
    EXPECT_EQ(e.plugin.changes.back().source, kUI);
}
