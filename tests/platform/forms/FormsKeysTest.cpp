/*
 * Presses keys on the sample window with a scripted driver in place, then checks which events ran,
 * in what order, and what the controls hold afterwards. The fixture shows the window and empties
 * its log, so a test's expected lines hold only what the test itself causes. watch_keys adds the
 * key events of the window and one control to the Click, Change and focus events that the log
 * already records. Two table-driven tests reset the windows for each row and fetch a new one, so
 * that handlers, text and focus do not carry over.
 */
#include "SampleWindow.h"

#include "platform/forms/Screen.h"
#include "platform/forms/ScriptedDriver.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace sample;
using forms::FireEvents;
using forms::ScopedScriptedDriver;

namespace {

// Members are built in the order they are declared: the scripted driver first, then the window,
// then the log. The form reference stays bound to the window fetched here, so a test that calls
// reset_windows has to fetch its own.
struct FormsKeysTest : ::testing::Test {
    ScopedScriptedDriver driver;
    frmSample& form = forms::instance<frmSample>();
    EventLog log;

    FormsKeysTest()
    {
        log.watch(form);
        form.show();
        log.clear();
    }

    // Logs the window's and one control's key events, with their codes.
    void watch_keys(forms::Control& control)
    {
        // Each assignment replaces the handler that was there, so a test that wants its own
        // KeyDown must set it after calling watch_keys. The codes arrive by reference and are only
        // read here, so logging does not change what the key does. The lambdas keep a reference to
        // the control, which must live as long as they can run.
        form.on_key_down = [this](int& code, int& shift) { log.add("Form.KeyDown " + std::to_string(code) + "/" + std::to_string(shift)); };
        form.on_key_press = [this](int& ascii) { log.add("Form.KeyPress " + std::to_string(ascii)); };
        form.on_key_up = [this](int& code, int&) { log.add("Form.KeyUp " + std::to_string(code)); };
        control.on_key_down = [this, &control](int& code, int& shift) {
            log.add(control.name() + ".KeyDown " + std::to_string(code) + "/" + std::to_string(shift));
        };
        control.on_key_press = [this, &control](int& ascii) { log.add(control.name() + ".KeyPress " + std::to_string(ascii)); };
        control.on_key_up = [this, &control](int& code, int&) { log.add(control.name() + ".KeyUp " + std::to_string(code)); };
    }
};

using Lines = std::vector<std::string>;

}

TEST_F(FormsKeysTest, PreviewingWindowSeesEveryKeyBeforeTheControl)
{
    watch_keys(form.Text1);
    form.press_key('A'); // the A key without Shift types "a"
    // The key code stays 65 in KeyDown and KeyUp, while KeyPress carries the character, 97 for
    // "a". Change falls between KeyPress and KeyUp, because the box takes the character only once
    // both KeyPress handlers have let it through.
    EXPECT_EQ(log.lines, (Lines { "Form.KeyDown 65/0", "Text1.KeyDown 65/0", "Form.KeyPress 97", "Text1.KeyPress 97",
                             "Text1.Change", "Form.KeyUp 65", "Text1.KeyUp 65" }));
    EXPECT_EQ(form.Text1.text(), "a");
}

TEST_F(FormsKeysTest, WithoutPreviewTheWindowSeesNothing)
{
    form.set_key_preview(false);
    watch_keys(form.Text1);
    form.press_key('B', forms::vbShiftMask);
    // Shift shows as 1 after the slash, and the character is now the capital, 66. The window's
    // handlers are connected just as in the test above, so their silence comes from the preview
    // being off.
    EXPECT_EQ(log.lines, (Lines { "Text1.KeyDown 66/1", "Text1.KeyPress 66", "Text1.Change", "Text1.KeyUp 66" }));
    EXPECT_EQ(form.Text1.text(), "B");
}

TEST_F(FormsKeysTest, HandlersChangeOrDropKeysByReference)
{
    // connect sets the handlers on a new window before it is shown, typed is sent key by key, and
    // text is what Text1 must hold at the end. A handler changes a key by writing to its reference
    // argument, and 0 drops it.
    struct Case {
        const char* name;
        std::function<void(frmSample&)> connect;
        const char* typed;
        const char* text;
    };
    const std::vector<Case> cases = {
        { "control drops |",
            [](frmSample& f) { f.Text1.on_key_press = [](int& a) { if (a == '|') a = 0; }; }, "a|b", "ab" },
        { "window drops the key before the control sees it",
            [](frmSample& f) {
                // Both handlers look for "x". If the control still saw the original key, its
                // handler would turn it into "!" and the box would read "a!b"; the expected "ab"
                // shows that the window's 0 ended the key.
                f.on_key_press = [](int& a) { if (a == 'x') a = 0; };
                f.Text1.on_key_press = [](int& a) { if (a == 'x') a = '!'; };
            },
            "axb", "ab" },
        { "control turns keys upper case", [](frmSample& f) { f.Text1.on_key_press = [](int& a) { if (a >= 'a' && a <= 'z') a -= 32; }; },
            "pump-7", "PUMP-7" },
        { "KeyCode 0 in the window's KeyDown does not stop the character",
            [](frmSample& f) { f.on_key_down = [](int& code, int&) { code = 0; }; }, "ok", "ok" },
        { "MaxLength cuts what is typed", [](frmSample&) {}, "0123456789AB", "0123456789" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The box has to start empty and without the last row's handlers, since the expected text
        // is the whole content. From here on f is used, not the fixture's form, which was bound
        // before the reset.
        forms::reset_windows();
        frmSample& f = forms::instance<frmSample>();
        c.connect(f);
        f.show();
        f.type_text(c.typed);
        EXPECT_EQ(f.Text1.text(), c.text);
    }
}

TEST_F(FormsKeysTest, DroppedCharacterRunsNoChange)
{
    form.Text1.on_key_press = [](int& ascii) { ascii = 0; };
    form.type_text("abc");
    EXPECT_EQ(form.Text1.text(), "");
    // The log has been watching since the fixture was built, so an empty log means that none of
    // the three dropped characters raised Change.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(FormsKeysTest, ZeroKeyCodeInThePreviewStopsTheControlsKeyDown)
{
    watch_keys(form.Text1);
    // This replaces the logging handler that watch_keys has just set, so it must come after that
    // call. The 0 holds back only the control's KeyDown: KeyUp still reaches both with the real
    // code, 113. F2 types no character, so no KeyPress is expected.
    form.on_key_down = [this](int& code, int&) { log.add("Form.KeyDown"); code = 0; };
    form.press_key(forms::vbKeyF2);
    EXPECT_EQ(log.lines, (Lines { "Form.KeyDown", "Form.KeyUp 113", "Text1.KeyUp 113" }));
}

TEST_F(FormsKeysTest, LockedBoxGetsKeysButRefusesEdits)
{
    form.Text2.set_focus();
    watch_keys(form.Text2);
    form.press_key('X');
    form.press_key(forms::vbKeyDelete);
    form.press_key(forms::vbKeyBack);
    EXPECT_EQ(form.Text2.text(), "fixed");
    // Counting the three KeyDown lines shows that the keys did reach the box, so the unchanged
    // text comes from the lock and not from keys that went elsewhere.
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& l) { return l.starts_with("Text2.KeyDown"); }), 3);
    // The lock holds for the user's keys only; code can still replace the text.
    form.Text2.set_text("by code", FireEvents::Yes);
    EXPECT_EQ(form.Text2.text(), "by code");
}

TEST_F(FormsKeysTest, EnterAndEscapeGoToTheDefaultAndCancelButtons)
{
    // prepare runs on the shown window just before the key, and events is the complete list
    // expected from that key. An empty list means that nothing may run.
    struct Case {
        const char* name;
        std::function<void(frmSample&)> prepare;
        int key;
        Lines events;
    };
    const std::vector<Case> cases = {
        { "Enter clicks the default button, the box never sees it", [](frmSample&) {}, forms::vbKeyReturn, { "cmdOK.Click" } },
        { "Esc clicks the cancel button", [](frmSample&) {}, forms::vbKeyEscape, { "cmdCancel.Click" } },
        { "Enter on a focused button clicks that button", [](frmSample& f) { f.cmdCancel.set_focus(); }, forms::vbKeyReturn,
            { "cmdCancel.Click" } },
        { "a disabled cancel button lets Esc through", [](frmSample& f) { f.cmdCancel.set_enabled(false); }, forms::vbKeyEscape,
            { "Text1.KeyDown 27", "Text1.KeyPress 27", "Text1.KeyUp 27" } },
        { "a hidden default button lets Enter through", [](frmSample& f) { f.cmdOK.set_visible(false); }, forms::vbKeyReturn,
            { "Text1.KeyDown 13", "Text1.KeyPress 13", "Text1.KeyUp 13" } },
        { "another cancel button takes the role", [](frmSample& f) { f.Command0.set_cancel(true); }, forms::vbKeyEscape,
            { "Command(0).Click" } },
        { "Space clicks a focused button", [](frmSample& f) { f.Command1.set_focus(); }, forms::vbKeySpace,
            { "Command.KeyDown 32", "Command.KeyPress 32", "Command.KeyUp 32", "Command(1).Click" } },
        { "a hidden window acts on no key, not even Enter", [](frmSample& f) { f.hide(); }, forms::vbKeyReturn, {} },
        { "nor on Esc", [](frmSample& f) { f.hide(); }, forms::vbKeyEscape, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms::reset_windows();
        frmSample& f = forms::instance<frmSample>();
        f.set_key_preview(false);
        f.show();
        c.prepare(f);
        // The log is attached after prepare, so focus changes made there do not appear in the
        // expected lines.
        EventLog events;
        events.watch(f);
        // The key handlers go on whichever control has the focus after prepare. When a button
        // takes Enter or Esc, they must stay silent and the Click stands alone. The pointer is
        // used unchecked, so a row must leave some control active, even when it hides the window.
        forms::Control* focused = f.active_control();
        focused->on_key_down = [&](int& code, int&) { events.add(focused->name() + ".KeyDown " + std::to_string(code)); };
        focused->on_key_press = [&](int& a) { events.add(focused->name() + ".KeyPress " + std::to_string(a)); };
        focused->on_key_up = [&](int& code, int&) { events.add(focused->name() + ".KeyUp " + std::to_string(code)); };
        f.press_key(c.key);
        // name() gives "Command" for a member of the control array, while the log's Click lines
        // add the index, as in "Command(1).Click". For Space that Click comes last, after KeyUp.
        EXPECT_EQ(events.lines, c.events);
    }
}

TEST_F(FormsKeysTest, AltLetterRaisesKeyDownThenActsOnTheAccessKey)
{
    watch_keys(form.Text1);
    form.press_key('O', forms::vbAltMask);
    // Alt shows as 4, and no KeyPress runs. The access key acts between KeyDown and KeyUp: by the
    // time the key is released the focus is on cmdOK, so Text1 gets no KeyUp although its handler
    // is still connected.
    EXPECT_EQ(log.lines, (Lines { "Form.KeyDown 79/4", "Text1.KeyDown 79/4", "Text1.LostFocus", "cmdOK.GotFocus", "cmdOK.Click",
                             "Form.KeyUp 79" }));
    form.on_key_down = nullptr;
    form.on_key_up = nullptr;
    form.Text1.on_key_down = nullptr;

    // start has the focus before the key and focused must have it afterwards. effect names the one
    // Click line expected, or is empty when no Click may run at all.
    struct Case {
        int letter;
        forms::Control* start;
        forms::Control* focused;
        const char* effect;
    };
    const std::vector<Case> cases = {
        { 'L', &form.Text1, &form.Check1, "Check1.Click" }, // "&Lock" takes the focus and ticks the box
        { 'N', &form.Check1, &form.Text1, "" },             // the label "&Name:" hands the focus to the box after it
        { 'D', &form.Check1, &form.Text1, "" },             // the frame "&Details" likewise
        { 'W', &form.Text1, &form.Option1, "" },            // "&Working" is chosen already: no Click
        { 'Q', &form.Check1, &form.Check1, "" },            // no control has that key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.letter)));
        c.start->set_focus();
        // Cleared after set_focus, so that only the access key's own events are searched.
        log.clear();
        form.press_key(c.letter, forms::vbAltMask);
        EXPECT_EQ(form.active_control(), c.focused);
        bool clicked = std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& l) { return l.ends_with(".Click"); });
        EXPECT_EQ(clicked, std::string(c.effect).size() > 0);
        if (clicked) {
            EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), std::string(c.effect)), log.lines.end());
        }
    }
    // Only the "L" row clicks the box, so one tick from that row must still stand after the
    // others.
    EXPECT_EQ(form.Check1.value(), forms::vbChecked);
    EXPECT_EQ(form.Text1.text(), ""); // Alt combinations type nothing

    form.Label1.set_use_mnemonic(false); // "&" shown literally: no access key
    form.Check1.set_focus();
    form.press_key('N', forms::vbAltMask);
    // The same key moved the focus from Check1 to Text1 in the table above; now it has to stay.
    EXPECT_EQ(form.active_control(), &form.Check1);
}

TEST_F(FormsKeysTest, ArrowsMoveInListsAndChooseInCombos)
{
    form.List1.set_focus();
    log.clear();
    form.press_key(forms::vbKeyDown);
    form.press_key(forms::vbKeyDown);
    form.press_key(forms::vbKeyUp);
    // The list starts with nothing chosen, index -1, so Down, Down, Up goes to 0, 1 and back to 0,
    // with a Click at each move.
    EXPECT_EQ(form.List1.list_index(), 0);
    EXPECT_EQ(log.lines, (Lines { "List1.Click", "List1.Click", "List1.Click" }));

    form.Combo1.set_focus();
    log.clear();
    form.press_key(forms::vbKeyDown);
    EXPECT_EQ(form.Combo1.text(), " ALL CATEGORIES");
    form.type_text("z"); // a letter chooses the next entry starting with it
    EXPECT_EQ(form.Combo1.text(), "Zeta");
    EXPECT_EQ(log.lines, (Lines { "Combo1.Click", "Combo1.Click" }));

    form.VScroll1.set_focus();
    log.clear();
    form.press_key(forms::vbKeyPageDown);
    form.press_key(forms::vbKeyDown);
    EXPECT_EQ(form.VScroll1.value(), 25);
    EXPECT_EQ(log.lines, (Lines { "VScroll1.Change", "VScroll1.Change" }));
}

// With its list closed a drop-down list answers the keys of the control
// kind: Home and End choose the first and last entry, the page keys move by
// the rows its list shows less one; a key that leaves the choice where it
// is runs no Click. In a drop-down combo Home and End are the text's.
TEST_F(FormsKeysTest, HomeEndAndThePageKeysChooseInEveryDropDownWithItsListClosed)
{
    // The leading zero keeps the items in number order when sorted as text: "Item 02" comes before
    // "Item 10". Item 01 to 17 then take the indexes 2 to 18, with "Zeta" at 19.
    for (int i = 1; i <= 17; ++i)
        form.Combo1.add_item("Item " + std::string(i < 10 ? "0" : "") + std::to_string(i));
    ASSERT_EQ(form.Combo1.list_count(), 20); // " ALL CATEGORIES", "alpha", Item 01..17, "Zeta"
    struct Case {
        int key;
        int index;  // chosen after the key
        int clicks; // Click run by the key
    };
    // Presses the keys one after another without resetting the choice, so each row starts from the
    // index the row before it left.
    auto run = [&](forms::ComboBox& combo, const std::vector<Case>& cases) {
        combo.set_focus();
        for (const Case& c : cases) {
            int clicks = 0;
            combo.on_click = [&] { ++clicks; };
            form.press_key(c.key);
            EXPECT_EQ(combo.list_index(), c.index) << combo.name() << " key " << c.key;
            EXPECT_EQ(clicks, c.clicks) << combo.name() << " key " << c.key;
        }
        // The last handler refers to a clicks counter that ended with the loop, so it must be
        // removed before a later key can choose an entry.
        combo.on_click = nullptr;
    };
    using namespace forms;
    // A page is seven entries here: 19, 12, 5, and then 0, since 5 less 7 stops at the first
    // entry. Pressing PageUp again at 0 changes nothing and so runs no Click.
    run(form.Combo1, { { vbKeyEnd, 19, 1 }, { vbKeyEnd, 19, 0 }, { vbKeyPageUp, 12, 1 }, { vbKeyPageUp, 5, 1 },
                         { vbKeyPageUp, 0, 1 }, { vbKeyPageUp, 0, 0 }, { vbKeyHome, 0, 0 }, { vbKeyPageDown, 7, 1 },
                         { vbKeyHome, 0, 1 }, { vbKeyDown, 1, 1 } });
    EXPECT_EQ(form.Combo1.text(), "alpha");

    // A list dropped four rows high pages by three.
    form.Combo1.set_drop_down_height_px(4 * (screen().font_pixels(form.Combo1.font().size) + 2));
    // From entry 1 a page of three leads to 4, and back to 1.
    run(form.Combo1, { { vbKeyPageDown, 4, 1 }, { vbKeyPageUp, 1, 1 } });

    // Locked, or with Shift, Ctrl or Alt, the keys choose nothing.
    form.Combo1.set_locked(true);
    run(form.Combo1, { { vbKeyEnd, 1, 0 }, { vbKeyPageDown, 1, 0 } });
    form.Combo1.set_locked(false);
    form.Combo1.set_focus();
    form.press_key(vbKeyEnd, vbShiftMask);
    form.press_key(vbKeyHome, vbCtrlMask);
    // Either key would show if it worked: End would leave 19 and Home would leave 0.
    EXPECT_EQ(form.Combo1.list_index(), 1);

    form.Combo2.set_list_index(0, FireEvents::No);
    // Home and End leave the index alone and run no Click, while the page keys move between
    // entries 0 and 1.
    run(form.Combo2, { { vbKeyEnd, 0, 0 }, { vbKeyPageDown, 1, 1 }, { vbKeyHome, 1, 0 }, { vbKeyPageUp, 0, 1 } });
    EXPECT_EQ(form.Combo2.text(), "PUMP");
}

TEST_F(FormsKeysTest, KeystrokeSenderReentersTheKeyDownHandler)
{
    // A handler that types a stamp through the keystroke sender: the typed
    // keys come back through its own KeyDown, which a busy flag turns away.
    bool busy = false;
    int nested = 0;
    // send_keys delivers its keys before it returns, so they reach this handler while busy is
    // still set. The four characters of "--JO" make four nested calls, each of which returns at
    // once and lets its character be typed. The "2" pressed with Alt types nothing itself.
    form.Text1.on_key_down = [&](int& code, int& shift) {
        if (busy) {
            ++nested;
            return;
        }
        if (shift == forms::vbAltMask && code == '2') {
            busy = true;
            forms::send_keys("--JO");
            busy = false;
        }
    };
    form.press_key('2', forms::vbAltMask);
    EXPECT_EQ(form.Text1.text(), "--JO");
    EXPECT_EQ(nested, 4);
}

TEST_F(FormsKeysTest, ClipboardKeysCopyCutAndPasteWithinTheBoxRules)
{
    auto& box = form.Text1;
    box.set_text("PUMP-100", FireEvents::No);
    box.set_focus();
    auto select = [&](int start, int length) {
        box.set_sel_start(start);
        box.set_sel_length(length);
    };

    select(0, 4);
    form.press_key('C', forms::vbCtrlMask);
    EXPECT_EQ(driver.clipboard_text(), "PUMP");
    EXPECT_EQ(box.text(), "PUMP-100");

    select(4, 4);
    // The cut leaves the caret after "PUMP", which is where the next paste goes in.
    form.press_key('X', forms::vbCtrlMask);
    EXPECT_EQ(driver.clipboard_text(), "-100");
    EXPECT_EQ(box.text(), "PUMP");

    driver.set_clipboard_text("-2\r\nsecond line");
    form.press_key('V', forms::vbCtrlMask);
    EXPECT_EQ(box.text(), "PUMP-2") << "a single-line box takes the first line";

    // "PUMP-2" has six characters, so a limit of seven leaves room for only the "3" of "345".
    box.set_max_length(7);
    driver.set_clipboard_text("345");
    form.press_key('V', forms::vbCtrlMask);
    EXPECT_EQ(box.text(), "PUMP-23") << "what is pasted is cut at MaxLength";

    box.set_locked(true);
    select(0, 4);
    // Put there first so that "PUMP" on the clipboard afterwards must have come from Ctrl+X on the
    // locked box.
    driver.set_clipboard_text("x");
    form.press_key('X', forms::vbCtrlMask);
    form.press_key('V', forms::vbCtrlMask);
    EXPECT_EQ(box.text(), "PUMP-23") << "a locked box refuses cut and paste";
    EXPECT_EQ(driver.clipboard_text(), "PUMP") << "but still copies";
}

TEST_F(FormsKeysTest, ClipboardKeyDroppedByKeyPressDoesNothing)
{
    auto& box = form.Text1;
    box.set_text("ABC", FireEvents::No);
    box.set_focus();
    // Ctrl+V passes through KeyPress before it acts, so setting the code to 0 there cancels the
    // paste just as it drops a typed character.
    box.on_key_press = [](int& ascii) { ascii = 0; };
    driver.set_clipboard_text("zzz");
    form.press_key('V', forms::vbCtrlMask);
    EXPECT_EQ(box.text(), "ABC");
}
