/*
 * Tables of controls drive the keyboard and focus behaviour of the detail pane and the buttons
 * around it; ConnectDetailKeys walks them and installs the handlers. List and box handlers hold a
 * copy of their row, so the tables can be temporaries. Lists answer their keys in list_key_down,
 * notes boxes in StampKeyDown, and the rest pass key-downs to KeyFunc. Enter is handled on key
 * press, which swallows the character and moves the focus. No control may stand in two tables,
 * since the later assignment would replace the earlier handler.
 */
#include "mainwindow/commands/DetailKeys.h"

#include "mainwindow/commands/KeyFunc.h"
#include "mainwindow/commands/NoteStamps.h"
#include "mainwindow/layout/DetailPane.h"
#include "mainwindow/layout/frmMain.h"

#include "lookups/Fillers.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace mainwindow {

namespace {

constexpr int kEnter = 13;
constexpr int kBar = 124;   // "|"
constexpr int kColon = 58;  // ":"

// A focus move to a field that cannot take it (hidden or disabled) leaves the
// focus where it was.
void move_focus(forms::Control* target)
{
    // A null target is accepted and moves nothing, so callers need no test of their own.
    if (target)
        vb::skip_on_error([&] { target->set_focus(); });
}

// ---- Lists ------------------------------------------------------------------

void list_key_down(frmMain& f, const ListKeys& keys, int& keyCode)
{
    // Delete, F12 and F2 are the keys a list acts on itself; lists do not go through KeyFunc, and
    // other key codes leave here unchanged.
    forms::ComboBox& combo = *keys.combo;
    if (keyCode == forms::vbKeyDelete) {
        // A locked list has to keep its value, so Delete ends here before either way of resetting
        // it is tried.
        if (combo.locked())
            return;
        if (&combo == &f.Combo2)
            vb::skip_on_error([] { lookups::FillCategoryCombo(); }); // the category list has no blank entry
        else
            vb::skip_on_error([&] { combo.set_text(" ", forms::FireEvents::Yes); });
        return;
    }
    if (keyCode == forms::vbKeyF12) {
        ShowBarCodeInput();
        return;
    }
    if (keyCode != forms::vbKeyF2)
        return;
    // f2Button is null only in the row of kind Nothing (Combo11), whose case never touches it; a
    // new row of either other kind needs a button. Combo17 and Combo9 skip the enabled test, so
    // their F2 fires the click whatever the button's state.
    switch (keys.f2) {
    case ListF2::LookupWhileEnabled:
        if (keys.f2Button->enabled())
            vb::skip_on_error([&] { keys.f2Button->fire_click(); });
        return;
    case ListF2::DetailsAlways:
        vb::skip_on_error([&] { keys.f2Button->fire_click(); });
        return;
    case ListF2::Nothing:
        return;
    }
}

void connect_list(frmMain& f, const ListKeys& keys)
{
    keys.combo->on_got_focus = [] { ScrollFieldIntoView(); };
    keys.combo->on_key_down = [&f, keys](int& keyCode, int&) { list_key_down(f, keys, keyCode); };
    if (!keys.enterTarget)
        return; // the template list: Enter has no effect
    keys.combo->on_key_press = [keys](int& keyAscii) {
        if (keyAscii != kEnter)
            return;
        // Zeroing the code cancels the keystroke, so the list does not also process the Enter that
        // moves the focus on.
        keyAscii = 0;
        move_focus(keys.enterTarget);
    };
}

// ---- Text boxes -----------------------------------------------------------------

void select_trimmed(forms::TextBox& box)
{
    // The start is set before the length because in VB moving the start clears the selection. For
    // "AB12" followed by two blanks the length is 4, which leaves the trailing blanks unselected.
    vb::skip_on_error([&] { box.set_sel_start(0); });
    vb::skip_on_error([&] { box.set_sel_length(static_cast<int>(vb::Len(vb::Trim(box.text())))); });
}

void box_got_focus(const BoxKeys& keys)
{
    ScrollFieldIntoView();
    if (keys.kind != BoxKind::Date && keys.kind != BoxKind::Notes)
        select_trimmed(*keys.box);
}

// Only typed characters come here: a paste or a value set by code is not
// filtered.
void box_key_press(const BoxKeys& keys, int& keyAscii)
{
    // The code becomes 0 first, so neither test below can match afterwards. Text19 is the row with
    // a fallback: while Command42 is disabled, Enter goes on to Combo18 instead of being lost on a
    // button that cannot take the focus. A notes box has no target, so its Enter passes through
    // and breaks the line.
    if (keyAscii == kEnter && keys.enterTarget) {
        keyAscii = 0;
        forms::Control* target = keys.enterTarget;
        if (keys.enterFallback && !target->enabled())
            target = keys.enterFallback;
        move_focus(target);
    }
    // In Text2, typing "A|B:C" gives "AB:C"; in Text1 the same keys give "ABC", because the test
    // below drops the colon as well.
    if (keyAscii == kBar && keys.kind != BoxKind::ImagePath)
        keyAscii = 0;
    if (keyAscii == kColon && keys.kind == BoxKind::Identifier)
        keyAscii = 0;
}

// F2 and Delete follow the calendar button's state, not the mode: the
// financial display step enables it in view mode too.
void date_key_down(const BoxKeys& keys, int& keyCode, int& shift)
{
    // KeyFunc runs first and gets the code by reference, so the two tests below see whatever value
    // it leaves there.
    KeyFunc(keyCode, shift);
    if (keyCode == forms::vbKeyF2 && keys.calendar->enabled())
        vb::skip_on_error([&] { keys.calendar->fire_click(); });
    if (keyCode == forms::vbKeyDelete && keys.calendar->enabled()) {
        // The visible date and its twin are cleared together, otherwise the twin would keep the
        // old date behind an empty box. Each has its own error guard, so a failure on the first
        // does not stop the second.
        vb::skip_on_error([&] { keys.box->set_text("", forms::FireEvents::Yes); });
        vb::skip_on_error([&] { keys.dateTwin->set_text("", forms::FireEvents::Yes); });
    }
}

void connect_box(frmMain& f, const BoxKeys& keys)
{
    keys.box->on_got_focus = [keys] { box_got_focus(keys); };
    keys.box->on_key_press = [keys](int& keyAscii) { box_key_press(keys, keyAscii); };
    switch (keys.kind) {
    case BoxKind::Date:
        keys.box->on_key_down = [keys](int& keyCode, int& shift) { date_key_down(keys, keyCode, shift); };
        return;
    case BoxKind::Notes: {
        NoteStampState& stamps = note_stamp_state();
        // Each notes box has its own busy flag: Text21 uses MovingStampBusy, Text48 uses
        // NotesStampBusy. The handler keeps a reference to that flag, so the state object has to
        // live as long as the handlers do.
        std::uint8_t& busy = keys.box == &f.Text21 ? stamps.MovingStampBusy : stamps.NotesStampBusy;
        forms::TextBox* box = keys.box;
        keys.box->on_key_down = [box, &busy](int& keyCode, int& shift) { StampKeyDown(*box, busy, keyCode, shift); };
        return;
    }
    default:
        keys.box->on_key_down = [](int& keyCode, int& shift) { KeyFunc(keyCode, shift); };
    }
}

BoxKeys plain(forms::TextBox& box, forms::Control* enterTarget)
{
    return { &box, BoxKind::Plain, enterTarget, nullptr, nullptr, nullptr };
}

// The twin and the calendar button are taken by reference because date_key_down uses both without
// a null test.
BoxKeys date(forms::TextBox& box, forms::Control& enterTarget, forms::TextBox& twin, forms::CommandButton& calendar)
{
    return { &box, BoxKind::Date, &enterTarget, nullptr, &twin, &calendar };
}

BoxKeys notes(forms::TextBox& box)
{
    return { &box, BoxKind::Notes, nullptr, nullptr, nullptr, nullptr };
}

}

std::vector<forms::Control*> ForwardingControls(frmMain& f)
{
    return {
        // record buttons
        &f.Command2, &f.Command5, &f.Command4, &f.Command3, &f.Command1, &f.Command21,
        // listing heading
        &f.Command51,
        // tool bar
        &f.Command47, &f.Command46, &f.Command31, &f.Command22, &f.Command44, &f.Command20, &f.Command52,
        &f.Command19, &f.Command43,
        // the bar under the detail pane
        &f.Command6, &f.Command10, &f.Command8, &f.Command7, &f.Command9, &f.Command27, &f.Command12,
        &f.Command14, &f.Command48, &f.Command26, &f.Command25,
        // tree panel
        &f.cboSortType, &f.TV1, &f.Command55, &f.Command56, &f.Command57, &f.Command58,
        // below the listing
        &f.Check1,
    };
}

std::vector<forms::CommandButton*> DetailButtons(frmMain& f)
{
    return {
        &f.Command23, &f.Command24, &f.Command49,                             // GENERAL
        &f.Command34, &f.Command35, &f.Command36, &f.Command37, &f.Command38, // LOCATION
        &f.Command15, &f.Command16, &f.Command17, &f.Command18,              // FACILITIES
        &f.Command28, &f.Command29, &f.Command30, &f.Command33, &f.Command32, &f.Command11, &f.Command13, // FINANCIAL
        &f.Command39,                                                        // COMPANY
        &f.Command42, &f.Command40,                                          // IMAGE
        &f.Command41,                                                        // TEMPLATE
    };
}

std::vector<ListKeys> DetailLists(frmMain& f)
{
    using enum ListF2;
    // The last column is the next stop for Enter, so this table and DetailBoxes have to be changed
    // together. One chain runs from Text1 through Combo2 to Text21, where Enter stays; the next
    // from Text5 through the dates and Combo9 to Text48; the last from Text19 to Combo18, which
    // has no target.
    return {
        { &f.Combo2, &f.Command23, LookupWhileEnabled, &f.Combo3 },
        { &f.Combo3, &f.Command24, LookupWhileEnabled, &f.Combo17 },
        { &f.Combo17, &f.Command49, DetailsAlways, &f.Combo12 },
        { &f.Combo12, &f.Command34, LookupWhileEnabled, &f.Combo13 },
        { &f.Combo13, &f.Command35, LookupWhileEnabled, &f.Combo14 },
        { &f.Combo14, &f.Command36, LookupWhileEnabled, &f.Text25 },
        { &f.Combo15, &f.Command37, LookupWhileEnabled, &f.Text29 },
        { &f.Combo16, &f.Command38, LookupWhileEnabled, &f.Text12 },
        { &f.Combo4, &f.Command15, LookupWhileEnabled, &f.Text16 },
        { &f.Combo5, &f.Command16, LookupWhileEnabled, &f.Text17 },
        { &f.Combo6, &f.Command17, LookupWhileEnabled, &f.Text18 },
        { &f.Combo7, &f.Command18, LookupWhileEnabled, &f.Text21 },
        { &f.Combo10, &f.Command28, LookupWhileEnabled, &f.Text7 },
        { &f.Combo19, &f.Command11, LookupWhileEnabled, &f.Combo11 },
        { &f.Combo11, nullptr, Nothing, &f.Combo8 },
        { &f.Combo8, &f.Command13, LookupWhileEnabled, &f.Combo9 },
        { &f.Combo9, &f.Command39, DetailsAlways, &f.Text48 },
        { &f.Combo18, &f.Command41, LookupWhileEnabled, nullptr },
    };
}

std::vector<BoxKeys> DetailBoxes(frmMain& f)
{
    // Each date has its own twin and button, and the button numbers do not run in step with the
    // boxes: Text9 goes with Command33, Text10 with Command32. A wrong pair would make Delete in
    // one date clear the twin of another.
    return {
        { &f.Text1, BoxKind::Identifier, &f.Text2, nullptr, nullptr, nullptr },
        plain(f.Text2, &f.Text3),
        plain(f.Text3, &f.Text4),
        plain(f.Text4, &f.Combo2),
        plain(f.Text25, &f.Text26),
        plain(f.Text26, &f.Text27),
        plain(f.Text27, &f.Combo15),
        plain(f.Text29, &f.Combo16),
        plain(f.Text12, &f.Text13),
        plain(f.Text13, &f.Text14),
        plain(f.Text14, &f.Text6),
        plain(f.Text6, &f.Text15),
        plain(f.Text15, &f.Combo4),
        plain(f.Text16, &f.Combo5),
        plain(f.Text17, &f.Combo6),
        plain(f.Text18, &f.Combo7),
        notes(f.Text21),
        plain(f.Text5, &f.Combo10),
        date(f.Text7, f.Text8, f.Text20, f.Command29),
        date(f.Text8, f.Text9, f.Text22, f.Command30),
        date(f.Text9, f.Text10, f.Text23, f.Command33),
        date(f.Text10, f.Text11, f.Text24, f.Command32),
        plain(f.Text11, &f.Combo19),
        notes(f.Text48),
        { &f.Text19, BoxKind::ImagePath, &f.Command42, &f.Combo18, nullptr, nullptr },
    };
}

void ConnectDetailKeys()
{
    forms::connect<frmMain>([](frmMain& f) {
        // Assigning into the existing object clears the busy flags without moving them, so
        // references taken by the notes handlers remain valid.
        note_stamp_state() = {};
        for (forms::Control* control : ForwardingControls(f))
            control->on_key_down = [](int& keyCode, int& shift) { KeyFunc(keyCode, shift); };
        for (forms::CommandButton* button : DetailButtons(f)) {
            button->on_key_down = [](int& keyCode, int& shift) { KeyFunc(keyCode, shift); };
            button->on_got_focus = [] { ScrollFieldIntoView(); };
        }
        for (const ListKeys& keys : DetailLists(f))
            connect_list(f, keys);
        for (const BoxKeys& keys : DetailBoxes(f))
            connect_box(f, keys);
    });
}

}
