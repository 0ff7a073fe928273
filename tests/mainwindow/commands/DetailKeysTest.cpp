/*
 * Sends keys to the controls of the detail form and checks the outcome: F12 opens the bar-code
 * window, F2 runs a field's button, Delete empties a list or a date, Enter moves the focus, and
 * some typed characters are refused. Some tests call a control's on_key_down directly, which needs
 * no focus; others set the focus and press or type through the form, so the whole route is
 * exercised. Where F12 should open the window, expect_bar_code comes before the key and bar_codes
 * is the running count afterwards. The edit mode is shared state that decides which fields are
 * open and which buttons are enabled.
 */
#include "KeysFixture.h"

#include "mainwindow/commands/KeyFunc.h"
#include "mainwindow/layout/Rights.h"

#include "platform/forms/Clipboard.h"
#include "platform/forms/Windows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mainwindow {
namespace {

using forms::FireEvents;
using testing::KeysFixture;

constexpr int kShift = forms::vbShiftMask;
constexpr int kCtrl = forms::vbCtrlMask;
constexpr int kAlt = forms::vbAltMask;
// No modifier, each one alone, and all three together. The masks are separate bits, so adding them
// combines them.
constexpr int kModifiers[] = { 0, kShift, kCtrl, kAlt, kShift + kCtrl + kAlt };

class DetailKeysTest : public KeysFixture { };

// ---- KeyFunc and the controls that forward to it -------------------------------

TEST_F(DetailKeysTest, ForwardersOpenTheBarCodeWindowOnF12UnderAnyModifiersOnly)
{
    std::vector<forms::Control*> forwarders = ForwardingControls(f);
    for (forms::CommandButton* button : DetailButtons(f))
        forwarders.push_back(button);
    // Pins the number of controls, so that a helper returning too few cannot let the loop pass
    // with controls left out. With five modifier settings, the 57 controls must open the window
    // 285 times.
    ASSERT_EQ(forwarders.size(), 34u + 23u);
    long expected = 0;
    for (forms::Control* control : forwarders) {
        // An unset handler cannot be called, so the test stops here and names the control.
        ASSERT_TRUE(control->on_key_down) << control->name();
        for (int modifiers : kModifiers) {
            expect_bar_code();
            // The handler receives key and shift as variables it could change. Both must come back
            // as they were, so the key is not swallowed on its way.
            int key = forms::vbKeyF12;
            int shift = modifiers;
            control->on_key_down(key, shift);
            EXPECT_EQ(bar_codes(), ++expected) << control->name() << " shift " << modifiers;
            EXPECT_EQ(key, forms::vbKeyF12) << control->name();
            EXPECT_EQ(shift, modifiers) << control->name();
        }
        // F2 and Delete mean something to lists and date boxes, but on these controls they must
        // pass through without effect.
        for (int other : { forms::vbKeyF2, forms::vbKeyDelete, forms::vbKeyA, forms::vbKeySpace }) {
            int key = other;
            int shift = 0;
            control->on_key_down(key, shift);
            EXPECT_EQ(key, other) << control->name();
        }
        EXPECT_EQ(bar_codes(), expected) << control->name();
    }
}

TEST_F(DetailKeysTest, ControlsWithoutAKeyHandlerStayWithoutOne)
{
    for (forms::Control* control : std::vector<forms::Control*> { &f.Combo1, &f.Combo20, &f.Combo21, &f.Combo22,
             &f.Command53, &f.Command54, &f.Command59, &f.Command60, &f.Command61, &f.Command62, &f.Command63,
             &f.Command64, &f.cmdMail, &f.VScroll1 })
        EXPECT_FALSE(control->on_key_down) << control->name();
    // Pressed through the form as well, which shows that F12 is not picked up at form level when
    // the focused control has no handler.
    f.Combo21.set_focus();
    f.press_key(forms::vbKeyF12);
    EXPECT_EQ(bar_codes(), 0);
}

TEST_F(DetailKeysTest, SpaceStillClicksAFocusedButton)
{
    int clicks = 0;
    // The counter replaces the button's own action. A key handler on the button must not stop
    // Space from clicking it.
    f.Command12.on_click = [&] { ++clicks; };
    f.Command12.set_focus();
    f.press_key(forms::vbKeySpace);
    EXPECT_EQ(clicks, 1);
    expect_bar_code();
    f.press_key(forms::vbKeyF12, kCtrl);
    EXPECT_EQ(bar_codes(), 1);
}

TEST_F(DetailKeysTest, F12OpensNothingWhileAnItemIsAddedCopiedOrEdited)
{
    // Covers a text box, a list, a notes or date box and a button in both modes, with one running
    // count that must stay at zero.
    for (const char* mode : { "ADD", "EDIT" }) {
        edit_mode(mode);
        f.Text2.set_focus();
        f.type_text("NEW PUMP");
        f.press_key(forms::vbKeyF12);
        f.Combo3.set_focus();
        f.press_key(forms::vbKeyF12, kShift);
        f.Text7.set_focus();
        f.press_key(forms::vbKeyF12);
        f.Command6.set_focus();
        f.press_key(forms::vbKeyF12);
        EXPECT_EQ(bar_codes(), 0) << mode;
        EXPECT_EQ(f.Text2.text(), "NEW PUMP") << mode;
        // Emptied without events so that the next mode types into a blank box; otherwise the text
        // of the two rounds would mix.
        f.Text2.set_text("", FireEvents::No);
    }
    // The mode is cleared before SetViewMode is called. The same key in the same box then opens
    // the window, so it was the mode that held it back.
    edit_mode_state().gEditMode = "";
    SetViewMode();
    expect_bar_code();
    f.Text2.set_focus();
    f.press_key(forms::vbKeyF12);
    EXPECT_EQ(bar_codes(), 1);
}

// The bar-code window belongs to the item views; until they install it, F12
// opens nothing and fails nothing.
TEST_F(DetailKeysTest, F12OpensNothingWhileNoBarCodeWindowIsInstalled)
{
    command_windows().ShowBarCodeInput = {};
    f.List1.set_focus();
    f.press_key(forms::vbKeyF12);
    EXPECT_TRUE(driver.modal_windows_shown().empty());
    EXPECT_TRUE(driver.boxes().empty());
}

// ---- Detail lists ----------------------------------------------------------------

struct ListCase {
    // Controls are given by name because the parameter values are built before a form exists; each
    // test looks them up on its own form.
    const char* combo;
    const char* button; // "" when F2 does nothing
    bool always;        // F2 runs the button whether or not it is enabled
    const char* enter;  // "" when Enter has no effect
};

class ListKeysTest : public KeysFixture, public ::testing::WithParamInterface<ListCase> {
protected:
    forms::ComboBox& combo() { return *dynamic_cast<forms::ComboBox*>(f.find(GetParam().combo)); }
    forms::CommandButton* button()
    {
        // An empty name gives null, and the F2 test then expects no clicks at all.
        return *GetParam().button ? dynamic_cast<forms::CommandButton*>(f.find(GetParam().button)) : nullptr;
    }
    // Calls the handler directly, so the list needs no focus, and checks that the key code comes
    // back unchanged.
    void key(int code, int shift = 0)
    {
        int k = code;
        int s = shift;
        combo().on_key_down(k, s);
        EXPECT_EQ(k, code);
    }
};

TEST_P(ListKeysTest, DeleteEmptiesTheFieldOnlyWhileItIsOpen)
{
    if (combo().name() == "Combo2")
        GTEST_SKIP() << "the category list is refilled from the database (an item test)";
    for (int modifiers : kModifiers) {
        // Refilled for each modifier, because the previous round left the blank entry chosen.
        fill(combo(), { " ", "ALPHA", "BETA" }, "BETA");
        combo().set_locked(true);
        key(forms::vbKeyDelete, modifiers);
        EXPECT_EQ(combo().text(), "BETA") << modifiers;
        combo().set_locked(false);
        key(forms::vbKeyDelete, modifiers);
        // Delete chooses the one-space entry; it does not leave an empty text.
        EXPECT_EQ(combo().text(), " ") << modifiers;
    }
}

TEST_P(ListKeysTest, F2RunsTheButtonByItsRuleAndF12OpensTheBarCodeWindow)
{
    int clicks = 0;
    // Counting replaces the button's real action, so no lookup window opens during the test.
    if (button())
        button()->on_click = [&] { ++clicks; };
    int expected = 0;
    for (int modifiers : kModifiers) {
        if (button())
            button()->set_enabled(true);
        key(forms::vbKeyF2, modifiers);
        if (button())
            ++expected;
        // The second F2 meets a disabled button. Over the five modifier settings an ordinary list
        // therefore counts 5 clicks, one marked always counts 10, and one without a button counts
        // none.
        if (button())
            button()->set_enabled(false);
        key(forms::vbKeyF2, modifiers);
        if (button() && GetParam().always)
            ++expected;
        EXPECT_EQ(clicks, expected) << modifiers;

        expect_bar_code();
        key(forms::vbKeyF12, modifiers);
    }
    EXPECT_EQ(bar_codes(), static_cast<long>(std::size(kModifiers)));
    // Checked again after the last F12, which must not have run the button too.
    EXPECT_EQ(clicks, expected);
}

TEST_P(ListKeysTest, EnterMovesTheFocusAndTypesNothing)
{
    fill(combo(), { " ", "ALPHA", "BETA" }, "ALPHA");
    combo().set_focus();
    f.press_key(forms::vbKeyReturn);
    // A row with no Enter target expects the focus to stay on the list itself.
    forms::Control* target = *GetParam().enter ? f.find(GetParam().enter) : &combo();
    EXPECT_EQ(f.active_control(), target);
    EXPECT_EQ(combo().text(), "ALPHA");
    // No character is refused.
    if (combo().on_key_press) {
        // Lists let the bar through, unlike several of the text boxes tested further down.
        int bar = '|';
        combo().on_key_press(bar);
        EXPECT_EQ(bar, '|');
    }
}

// Combo17 and Combo9 are the rows whose button runs even when disabled, Combo11 has no button, and
// Combo18 keeps the focus on Enter. The list's name becomes the test's name, so it must be unique
// among the rows.
INSTANTIATE_TEST_SUITE_P(Lists, ListKeysTest,
    ::testing::Values(ListCase { "Combo2", "Command23", false, "Combo3" },
        ListCase { "Combo3", "Command24", false, "Combo17" }, ListCase { "Combo17", "Command49", true, "Combo12" },
        ListCase { "Combo12", "Command34", false, "Combo13" }, ListCase { "Combo13", "Command35", false, "Combo14" },
        ListCase { "Combo14", "Command36", false, "Text25" }, ListCase { "Combo15", "Command37", false, "Text29" },
        ListCase { "Combo16", "Command38", false, "Text12" }, ListCase { "Combo4", "Command15", false, "Text16" },
        ListCase { "Combo5", "Command16", false, "Text17" }, ListCase { "Combo6", "Command17", false, "Text18" },
        ListCase { "Combo7", "Command18", false, "Text21" }, ListCase { "Combo10", "Command28", false, "Text7" },
        ListCase { "Combo19", "Command11", false, "Combo11" }, ListCase { "Combo11", "", false, "Combo8" },
        ListCase { "Combo8", "Command13", false, "Combo9" }, ListCase { "Combo9", "Command39", true, "Text48" },
        ListCase { "Combo18", "Command41", false, "" }),
    [](const auto& info) { return std::string(info.param.combo); });

TEST_F(DetailKeysTest, DeleteOnAListWithoutABlankEntryKeepsItsChoice)
{
    edit_mode("EDIT");
    // The only entry is a real value, so Delete finds no blank to choose and must leave the choice
    // alone without reporting anything.
    fill(f.Combo9, { "ACME PUMP CO" }, "ACME PUMP CO");
    f.Combo9.set_focus();
    f.press_key(forms::vbKeyDelete);
    EXPECT_EQ(f.Combo9.text(), "ACME PUMP CO");
    EXPECT_TRUE(driver.boxes().empty());
}

// ---- Detail text boxes ------------------------------------------------------------

TEST_F(DetailKeysTest, PlainBoxesSelectTheirTrimmedTextOnFocusDatesAndNotesDoNot)
{
    struct Case {
        forms::TextBox* box;
        std::string text;
        int start;
        int length;
    };
    // The selection starts at 0 and its length is that of the trimmed text. "CP-4000" with three
    // trailing spaces gives 7, and "  P-100", seven characters long, gives 5.
    for (const Case& c : { Case { &f.Text2, "PUMP", 0, 4 }, Case { &f.Text3, "CP-4000   ", 0, 7 },
             Case { &f.Text1, "  P-100", 0, 5 }, Case { &f.Text19, " [ No Image Assigned ]", 0, 21 },
             Case { &f.Text4, "", 0, 0 } }) {
        c.box->set_text(c.text, FireEvents::No);
        // Moves the focus away first, so that the box really receives it on the next line.
        f.Command6.set_focus();
        c.box->set_focus();
        EXPECT_EQ(c.box->sel_start(), c.start) << c.box->name();
        EXPECT_EQ(c.box->sel_length(), c.length) << c.box->name();
    }
    for (forms::TextBox* box : { &f.Text21, &f.Text48, &f.Text7 }) {
        box->set_text("03/05/2024", FireEvents::No);
        // A caret in the middle shows that focus leaves the position alone: it must still be 3
        // with nothing selected.
        box->set_sel_start(3);
        f.Command6.set_focus();
        box->set_focus();
        EXPECT_EQ(box->sel_length(), 0) << box->name();
        EXPECT_EQ(box->sel_start(), 3) << box->name();
    }
}

// Enter from the first field, as long as the focus moves.
std::vector<std::string> walk(frmMain& f, forms::Control& from)
{
    std::vector<std::string> path { from.name() };
    from.set_focus();
    // The limit ends the walk if the fields ever form a circle. The longest path expected here has
    // 29 fields, so 40 steps leave room.
    for (int step = 0; step < 40; ++step) {
        f.press_key(forms::vbKeyReturn);
        // An unchanged focus marks the end of the path; the field is not added twice.
        if (f.active_control()->name() == path.back())
            break;
        path.push_back(f.active_control()->name());
    }
    return path;
}

TEST_F(DetailKeysTest, EnterWalksTheThreePathsInViewAndEditMode)
{
    // Both long paths end in a box where Enter belongs to the text, Text21 here and Text48 in the
    // financial path.
    const std::vector<std::string> general { "Text1", "Text2", "Text3", "Text4", "Combo2", "Combo3", "Combo17",
        "Combo12", "Combo13", "Combo14", "Text25", "Text26", "Text27", "Combo15", "Text29", "Combo16", "Text12",
        "Text13", "Text14", "Text6", "Text15", "Combo4", "Text16", "Combo5", "Text17", "Combo6", "Text18", "Combo7",
        "Text21" };
    const std::vector<std::string> financial { "Text5", "Combo10", "Text7", "Text8", "Text9", "Text10", "Text11",
        "Combo19", "Combo11", "Combo8", "Combo9", "Text48" };
    for (const char* mode : { "", "ADD" }) {
        if (*mode)
            edit_mode(mode);
        EXPECT_EQ(walk(f, f.Text1), general) << mode;
        EXPECT_EQ(walk(f, f.Text5), financial) << mode;
        // Each field arrives in view.
        EXPECT_LE(f.Picture9.top() + f.Picture24.top() + f.Text48.top() + f.Text48.height(), f.Picture4.height());
    }
    // Two walks ended in this box but it holds one line break: in view mode Enter typed nothing,
    // and in ADD mode it typed one.
    EXPECT_EQ(f.Text21.text(), "\r\n"); // Enter starts a new line while the box is open
    EXPECT_EQ(f.Text48.text(), "\r\n");
    EXPECT_EQ(f.Text1.text(), "");
}

TEST_F(DetailKeysTest, EnterInTheImagePathGoesToBrowseWhileItIsEnabledElseToTheTemplate)
{
    // Combo18 ends the path because Enter has no effect there. In edit mode the walk stops one
    // step earlier, on the enabled button.
    EXPECT_EQ(walk(f, f.Text19), (std::vector<std::string> { "Text19", "Combo18" }));
    edit_mode("EDIT");
    EXPECT_EQ(walk(f, f.Text19), (std::vector<std::string> { "Text19", "Command42" }));
}

TEST_F(DetailKeysTest, AssetNumberKeepsTheFocusWhenTheCostCenterIsHidden)
{
    // Zero hides the financial fields, among them Combo10, where Enter in Text5 would otherwise
    // go. With no visible target the focus must stay and the text must not change.
    std::uint8_t hide = 0;
    ShowFinancialFields(hide);
    f.Text5.set_text("A-1", FireEvents::No);
    f.Text5.set_focus();
    f.press_key(forms::vbKeyReturn);
    EXPECT_EQ(f.active_control(), &f.Text5);
    EXPECT_EQ(f.Text5.text(), "A-1");
}

TEST_F(DetailKeysTest, BarAndColonAreRefusedWhenTypedNotWhenPastedOrSetByCode)
{
    edit_mode("ADD");
    struct Case {
        forms::TextBox* box;
        std::string typed;
    };
    // The rule differs by box: Text1 refuses both characters, Text2 and Text48 refuse only the
    // bar, and Text19 accepts both because a path needs its colon. Typing "P:1|0" into Text1
    // leaves "P10".
    for (const Case& c : { Case { &f.Text1, "P:1|0" }, Case { &f.Text2, "A:B|C" }, Case { &f.Text19, "C:|D" },
             Case { &f.Text48, "N:|O" } }) {
        c.box->set_focus();
        f.type_text(c.typed);
    }
    EXPECT_EQ(f.Text1.text(), "P10");
    EXPECT_EQ(f.Text2.text(), "A:BC");
    EXPECT_EQ(f.Text19.text(), "C:|D");
    EXPECT_EQ(f.Text48.text(), "N:O");

    // The refusal acts on typed characters only. Pasted text and text set by code keep the bar and
    // the colon, so code that reads these boxes cannot count on their absence.
    forms::Clipboard::set_text("X|Y:Z");
    f.Text1.set_text("", FireEvents::No);
    f.Text1.set_focus();
    f.press_key('V', kCtrl);
    EXPECT_EQ(f.Text1.text(), "X|Y:Z");
    f.Text2.set_text("Q|R:S", FireEvents::Yes);
    EXPECT_EQ(f.Text2.text(), "Q|R:S");
}

// A date field with its companion text box and the button that opens its calendar. Delete has to
// empty both boxes together, or they would disagree.
struct DateRow {
    forms::TextBox* box;
    forms::TextBox* twin;
    forms::CommandButton* calendar;
};

TEST_F(DetailKeysTest, DatesTakeF2AndDeleteByTheirCalendarButtonWhateverTheMode)
{
    const DateRow rows[] = { { &f.Text7, &f.Text20, &f.Command29 }, { &f.Text8, &f.Text22, &f.Command30 },
        { &f.Text9, &f.Text23, &f.Command33 }, { &f.Text10, &f.Text24, &f.Command32 } };
    int calendars = 0;
    // The four buttons share one counter in place of their real actions, so F2 on every row should
    // add 4.
    for (const DateRow& row : rows)
        row.calendar->on_click = [&] { ++calendars; };

    auto fill_dates = [&] {
        for (const DateRow& row : rows) {
            row.box->set_text("05/03/2024", FireEvents::No);
            row.twin->set_text("03/05/2024", FireEvents::No);
        }
    };
    auto press_each = [&](int key, int shift) {
        for (const DateRow& row : rows) {
            row.box->set_focus();
            f.press_key(key, shift);
        }
    };

    // View mode: the buttons are disabled, so the keys change nothing.
    fill_dates();
    // The unchanged dates below prove something only while the buttons are disabled, so that is
    // made certain first.
    ASSERT_FALSE(f.Command29.enabled());
    press_each(forms::vbKeyF2, 0);
    press_each(forms::vbKeyDelete, 0);
    EXPECT_EQ(calendars, 0);
    for (const DateRow& row : rows) {
        EXPECT_EQ(row.box->text(), "05/03/2024") << row.box->name();
        EXPECT_EQ(row.twin->text(), "03/05/2024") << row.box->name();
    }

    // Editing, and view mode once the financial fields are shown again.
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass is back in view mode, but showing the financial fields enables the
        // calendar buttons again. The keys must work there too: the button's state decides, not
        // the mode.
        if (pass == 0) {
            edit_mode("EDIT");
        } else {
            edit_mode_state().gEditMode = "";
            SetViewMode();
            std::uint8_t show = 1;
            ShowFinancialFields(show);
        }
        // The first pass ends with empty boxes, so the dates are put back before the second.
        fill_dates();
        calendars = 0;
        // The modifiers held with F2 and Delete make no difference.
        press_each(forms::vbKeyF2, kShift);
        EXPECT_EQ(calendars, 4) << pass;
        press_each(forms::vbKeyDelete, kCtrl);
        for (const DateRow& row : rows) {
            EXPECT_EQ(row.box->text(), "") << row.box->name() << pass;
            EXPECT_EQ(row.twin->text(), "") << row.box->name() << pass;
        }
    }

    // F12 comes first.
    edit_mode_state().gEditMode = "";
    // The calendar buttons are still enabled here, so a date box that answers F2 and Delete must
    // also open the bar-code window.
    expect_bar_code();
    f.Text9.set_focus();
    f.press_key(forms::vbKeyF12);
    EXPECT_EQ(bar_codes(), 1);
}

TEST_F(DetailKeysTest, FocusOnADetailButtonBelowTheViewportScrollsItIntoViewAToolbarButtonDoesNot)
{
    edit_mode("EDIT");
    f.Command6.fire_click();
    // The panel has to start unscrolled, or the next check could not tell whether the toolbar
    // button moved it.
    ASSERT_EQ(f.Picture9.top(), 0);
    // Enabled explicitly so that it can take the focus.
    f.Command47.set_enabled(true);
    f.Command47.set_focus();
    EXPECT_EQ(f.Picture9.top(), 0);
    f.Command41.set_focus();
    // Adds up the nested offsets to get the button's lower edge measured from the top of the
    // viewport.
    const int bottom = f.Picture9.top() + f.Picture26.top() + f.Command41.top() + f.Command41.height();
    // Scrolling goes just far enough to leave a margin of 90 units below the button, not to the
    // end of the panel.
    EXPECT_EQ(bottom, f.Picture4.height() - 90);
    // The scroll bar must follow the panel. Its value is the panel's top with the sign turned: a
    // top of -1200 goes with a value of 1200.
    EXPECT_EQ(f.VScroll1.value(), -f.Picture9.top());
}

}
}
