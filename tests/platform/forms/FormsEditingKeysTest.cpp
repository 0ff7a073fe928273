// The editing keys of text boxes: the caret keys with Shift select, Ctrl
// moves by word or to the ends, Ctrl+A selects all, and the clipboard keys
// act on what was selected; the program's own key handlers come first.

#include "platform/forms/Controls.h"
#include "platform/forms/ScriptedDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace forms;

// A window with one box of a single line and one of several, so that a case can run the same keys
// in either. Both have room for the sample texts without scrolling being part of what is compared:
// only text, anchor and caret are read back.
class frmEditing : public Form {
public:
    frmEditing()
        : Form({ .name = "frmEditing", .caption = "Editing", .width = 6000, .height = 4000 })
    {
    }

    TextBox& Text1 = add<TextBox>({ .name = "Text1", .left = 120, .top = 120, .width = 3000, .height = 285 });
    TextBox& Text2 = add<TextBox>(
        { .name = "Text2", .left = 120, .top = 600, .width = 3000, .height = 1500, .multi_line = true });
};

constexpr int kShift = vbShiftMask;
// The shift argument is a set of bits, so the cases join the two with | for Ctrl+Shift.
constexpr int kCtrl = vbCtrlMask;
using Keys = std::vector<std::pair<int, int>>; // key code, shift bits

// "PUMP 7 NORTH" in the box of one line; in the box of several lines
// "ONE TWO|THREE|FOUR" with CR LF between: THREE starts at 9, FOUR at 16.
const char* const kLine = "PUMP 7 NORTH";
// A line ends before its CR, so THREE ends at 14, and the whole text is 20 long, each line break
// counting as two characters.
const char* const kLines = "ONE TWO\r\nTHREE\r\nFOUR";

// One row of the table: a selection to start from, the keys pressed one after another, and the
// state expected after the last of them. States in between are not compared.
struct Case {
    const char* what;
    bool multi_line;
    // The caret may stand before the anchor: 6 and 4 is a selection made leftwards, whose next
    // Shift+Right shrinks it.
    int anchor; // the selection before the keys: anchor and caret
    int caret;
    Keys keys;
    // The start is the lower end whichever way the selection was made, so caret_after is needed to
    // tell which end moves. Anchor 12 with the caret at 11 gives start 11, length 1, caret 11.
    int sel_start; // and after them
    int sel_length;
    int caret_after;
};

// The box of one line comes first, then the box of several. Shift+Right three times from anchor 6,
// caret 4 takes the caret over 5 and 6 to 7, which leaves start 6, length 1. Down from column 6 of
// ONE TWO finds only five letters in THREE and stops at 9 + 5 = 14. Up twice from 18, column 2 of
// FOUR, passes 11 and ends at 2.
const std::vector<Case> kCases = {
    { "Shift+Left selects the character before the caret", false, 12, 12, { { vbKeyLeft, kShift } }, 11, 1, 11 },
    { "Shift+Right selects the character after it", false, 0, 0, { { vbKeyRight, kShift } }, 0, 1, 1 },
    { "Shift+Left then Shift+Right shrinks the selection again", false, 12, 12,
        { { vbKeyLeft, kShift }, { vbKeyLeft, kShift }, { vbKeyRight, kShift } }, 11, 1, 11 },
    { "Shift+Right across the anchor turns the selection round", false, 6, 4,
        { { vbKeyRight, kShift }, { vbKeyRight, kShift }, { vbKeyRight, kShift } }, 6, 1, 7 },
    { "Shift+Home selects to the start", false, 6, 6, { { vbKeyHome, kShift } }, 0, 6, 0 },
    { "Shift+End selects to the end", false, 5, 5, { { vbKeyEnd, kShift } }, 5, 7, 12 },
    { "Home drops the selection", false, 2, 8, { { vbKeyHome, 0 } }, 0, 0, 0 },
    { "Ctrl+Left goes to the start of the word", false, 12, 12, { { vbKeyLeft, kCtrl } }, 7, 0, 7 },
    { "Ctrl+Left twice goes a word further", false, 12, 12, { { vbKeyLeft, kCtrl }, { vbKeyLeft, kCtrl } }, 5, 0, 5 },
    { "Ctrl+Right goes to the start of the next word", false, 0, 0, { { vbKeyRight, kCtrl } }, 5, 0, 5 },
    { "Ctrl+Right from the last word goes to the end", false, 8, 8, { { vbKeyRight, kCtrl } }, 12, 0, 12 },
    { "Ctrl+Shift+Left selects the word before", false, 12, 12, { { vbKeyLeft, kCtrl | kShift } }, 7, 5, 7 },
    { "Ctrl+Shift+Right selects up to the next word", false, 0, 0, { { vbKeyRight, kCtrl | kShift } }, 0, 5, 5 },
    { "Ctrl+A selects all", false, 3, 3, { { 'A', kCtrl } }, 0, 12, 12 },
    { "Up does nothing in a box of one line", false, 3, 3, { { vbKeyUp, 0 } }, 3, 0, 3 },

    { "Home goes to the start of the line", true, 12, 12, { { vbKeyHome, 0 } }, 9, 0, 9 },
    { "End goes to the end of the line", true, 12, 12, { { vbKeyEnd, 0 } }, 14, 0, 14 },
    { "Shift+Home selects to the start of the line", true, 12, 12, { { vbKeyHome, kShift } }, 9, 3, 9 },
    { "Ctrl+Home goes to the start of the text", true, 12, 12, { { vbKeyHome, kCtrl } }, 0, 0, 0 },
    { "Ctrl+End goes to the end of the text", true, 12, 12, { { vbKeyEnd, kCtrl } }, 20, 0, 20 },
    { "Ctrl+Shift+Home selects to the start of the text", true, 12, 12, { { vbKeyHome, kCtrl | kShift } }, 0, 12, 0 },
    { "Ctrl+Shift+End selects to the end of the text", true, 12, 12, { { vbKeyEnd, kCtrl | kShift } }, 12, 8, 20 },
    { "Shift+Down selects to the same column below", true, 2, 2, { { vbKeyDown, kShift } }, 2, 9, 11 },
    { "Down onto a shorter line stops at its end", true, 6, 6, { { vbKeyDown, 0 } }, 14, 0, 14 },
    { "Up keeps the column", true, 18, 18, { { vbKeyUp, 0 }, { vbKeyUp, 0 } }, 2, 0, 2 },
    { "Up on the first line stays", true, 2, 2, { { vbKeyUp, 0 } }, 2, 0, 2 },
    { "Ctrl+Right steps over the line break", true, 4, 4, { { vbKeyRight, kCtrl } }, 9, 0, 9 },
    { "Ctrl+Left steps back over the line break", true, 9, 9, { { vbKeyLeft, kCtrl } }, 4, 0, 4 },
    { "Ctrl+A selects every line", true, 12, 12, { { 'A', kCtrl } }, 0, 20, 20 },
};

// Members are set up in the order they are declared, so the scripted driver is in place before the
// window is made and before the constructor shows it.
struct FormsEditingKeysTest : ::testing::Test {
    ScopedScriptedDriver driver;
    frmEditing& form = instance<frmEditing>();

    FormsEditingKeysTest() { form.show(); }

    // Puts a known text, focus and selection into one box. The focus matters because the tests
    // press keys on the form, which acts on the box that has it. The selection is set last, so
    // that neither the new text nor the focus can disturb it.
    TextBox& box_with(bool multi_line, int anchor, int caret)
    {
        TextBox& box = multi_line ? form.Text2 : form.Text1;
        box.set_text(multi_line ? kLines : kLine, FireEvents::No);
        box.set_focus();
        box.select(anchor, caret);
        return box;
    }
};

}

TEST_F(FormsEditingKeysTest, CaretKeysMoveAndSelect)
{
    // All rows share one window; box_with resets the box each time, so no row depends on the one
    // before.
    for (const Case& c : kCases) {
        TextBox& box = box_with(c.multi_line, c.anchor, c.caret);
        for (auto [key, shift] : c.keys)
            form.press_key(key, shift);
        EXPECT_EQ(box.sel_start(), c.sel_start) << c.what;
        EXPECT_EQ(box.sel_length(), c.sel_length) << c.what;
        EXPECT_EQ(box.caret(), c.caret_after) << c.what;
        // Moving and selecting must leave the characters alone, the line breaks included.
        EXPECT_EQ(box.text(), c.multi_line ? kLines : kLine) << c.what << ": the text stays";
    }
}

TEST_F(FormsEditingKeysTest, WhatTheKeysSelectIsCutCopiedAndTypedOver)
{
    // The steps below build on each other: each starts from the text, caret and clipboard the step
    // before left behind.
    TextBox& box = box_with(false, 12, 12);
    form.press_key(vbKeyLeft, kCtrl | kShift);
    form.press_key('C', kCtrl);
    EXPECT_EQ(driver.clipboard_text(), "NORTH");

    // Home drops the selection of NORTH and goes to 0; the two word steps then reach 5 and 7, so
    // the cut takes seven characters, the last blank included.
    form.press_key(vbKeyHome, 0);
    form.press_key(vbKeyRight, kCtrl | kShift);
    form.press_key(vbKeyRight, kCtrl | kShift);
    form.press_key('X', kCtrl);
    EXPECT_EQ(driver.clipboard_text(), "PUMP 7 ");
    EXPECT_EQ(box.text(), "NORTH");

    // The cut left the caret at the start, so End is needed for the paste to land behind NORTH.
    form.press_key(vbKeyEnd, 0);
    form.press_key('V', kCtrl);
    EXPECT_EQ(box.text(), "NORTHPUMP 7 ");

    form.press_key('A', kCtrl);
    form.type_text("X");
    EXPECT_EQ(box.text(), "X") << "typing replaces what Ctrl+A selected";

    // The box still has the focus from box_with, so the keys reach it without a new set_focus.
    box.set_text("A LOCKED BOX", FireEvents::No);
    box.set_locked(true);
    form.press_key('A', kCtrl);
    form.press_key('C', kCtrl);
    EXPECT_EQ(driver.clipboard_text(), "A LOCKED BOX") << "a locked box still selects and copies";
}

TEST_F(FormsEditingKeysTest, TheProgramsKeyHandlersComeFirst)
{
    TextBox& box = box_with(false, 6, 6);
    // A KeyDown handler that takes Shift+End for a command of its own, and a
    // KeyPress filter that lets no control character through.
    box.on_key_down = [](int& key_code, int& shift) {
        // The whole shift state is compared, so Ctrl+Shift+End would not be taken.
        if (key_code == vbKeyEnd && shift == kShift)
            key_code = 0;
    };
    // Ctrl+A arrives here as character code 1, below the blank at 32, so the filter stops the
    // selecting as well.
    box.on_key_press = [](int& key_ascii) {
        if (key_ascii < 32)
            key_ascii = 0;
    };
    form.press_key(vbKeyEnd, kShift);
    EXPECT_EQ(box.sel_length(), 0);
    EXPECT_EQ(box.caret(), 6);
    form.press_key('A', kCtrl);
    EXPECT_EQ(box.sel_length(), 0);
    // Shift+Home matches neither handler: it is not End, and a caret key is no character. The
    // selection runs from 6 back to 0.
    form.press_key(vbKeyHome, kShift);
    EXPECT_EQ(box.sel_start(), 0);
    EXPECT_EQ(box.sel_length(), 6) << "the keys the handlers leave alone still select";
}

TEST_F(FormsEditingKeysTest, CodeThatSetsTheSelectionLeavesTheCaretAtItsEnd)
{
    TextBox& box = box_with(false, 0, 0);
    // The start goes first, as the length is counted from it: anchor 2, caret 2 + 3 = 5.
    // Shift+Right then moves the caret to 6 and the length to 4.
    box.set_sel_start(2);
    box.set_sel_length(3);
    EXPECT_EQ(box.anchor(), 2);
    EXPECT_EQ(box.caret(), 5);
    form.press_key(vbKeyRight, kShift);
    EXPECT_EQ(box.sel_start(), 2);
    EXPECT_EQ(box.sel_length(), 4);
}
