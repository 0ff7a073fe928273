#include "mainwindow/layout/DetailModes.h"

#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/Rights.h"
#include "mainwindow/layout/frmMain.h"

#include "platform/vb/Error.h"

#include <vector>

namespace mainwindow {

namespace {

using forms::Control;
using forms::FireEvents;

// What a mode does to a group of controls.
enum class Act {
    Keep,             // not touched
    Blank,            // text ""
    BlankEntry,       // the list's blank entry " "
    Lock,
    Unlock,
    UnlockUnlessEdit, // unlocked unless an existing item is edited
    Enable,
    Disable,
    ByRights,         // left to the rights step that ends view mode
};

struct Row {
    std::vector<Control*> controls;
    Act clear;
    Act edit;
    Act view;
};

std::vector<Control*> detail_lists(frmMain& f)
{
    return { &f.Combo2, &f.Combo3, &f.Combo17, &f.Combo12, &f.Combo13, &f.Combo14, &f.Combo15, &f.Combo16, &f.Combo4,
        &f.Combo5, &f.Combo6, &f.Combo7, &f.Combo10, &f.Combo19, &f.Combo11, &f.Combo8, &f.Combo9, &f.Combo18 };
}

// The detail fields and their buttons.
std::vector<Row> detail_table(frmMain& f)
{
    using enum Act;
    return {
        // identifier
        { { &f.Text1 }, Blank, UnlockUnlessEdit, Lock },
        // other text fields
        { { &f.Text2, &f.Text3, &f.Text4, &f.Text25, &f.Text26, &f.Text27, &f.Text29, &f.Text12, &f.Text13,
              &f.Text14, &f.Text6, &f.Text15, &f.Text16, &f.Text17, &f.Text18, &f.Text21, &f.Text5, &f.Text11,
              &f.Text48, &f.Text19 },
            Blank, Unlock, Lock },
        // visible dates: set only through the calendar, so locked in both modes
        { { &f.Text7, &f.Text8, &f.Text9, &f.Text10 }, Blank, Keep, Lock },
        // hidden date twins
        { { &f.Text20, &f.Text22, &f.Text23, &f.Text24 }, Blank, Keep, Keep },
        // lists
        { detail_lists(f), BlankEntry, Unlock, Lock },
        // lookup-table buttons
        { { &f.Command23, &f.Command24, &f.Command34, &f.Command35, &f.Command36, &f.Command37, &f.Command38,
              &f.Command15, &f.Command16, &f.Command17, &f.Command18, &f.Command28, &f.Command11, &f.Command13,
              &f.Command41 },
            Keep, Enable, Disable },
        // calendar buttons
        { { &f.Command29, &f.Command30, &f.Command33, &f.Command32 }, Keep, Enable, Disable },
        // image buttons
        { { &f.Command42, &f.Command40 }, Keep, Enable, Disable },
        // manufacturer details
        { { &f.Command39 }, Keep, Enable, Enable },
    };
}

// The commands outside the detail fields; clearing touches none of them.
std::vector<Row> command_table(frmMain& f)
{
    using enum Act;
    return {
        // the four listing filters
        { { &f.Combo1, &f.Combo20, &f.Combo21, &f.Combo22 }, Keep, Disable, Enable },
        // EXIT, search, hierarchy, calendar, clipboard, help, reminder
        { { &f.Command2, &f.Command19, &f.Command47, &f.Command46, &f.Command31, &f.Command43, &f.Command51 }, Keep,
            Disable, Enable },
        // SAVE and ABORT
        { { &f.Command26, &f.Command25 }, Keep, Enable, Disable },
        // commands under the account's rights
        { { &f.Command5, &f.Command1, &f.Command4, &f.Command59, &f.Command3, &f.Command20, &f.Command52, &f.cmdMail,
              &f.Command22, &f.Command44, &f.Command64, &f.Command21 },
            Keep, Disable, ByRights },
    };
}

void set_locked(Control& control, bool locked)
{
    if (auto* text = dynamic_cast<TextBox*>(&control))
        text->set_locked(locked);
    else if (auto* list = dynamic_cast<ComboBox*>(&control))
        list->set_locked(locked);
}

void act(Control& control, Act action)
{
    switch (action) {
    case Act::Keep:
    case Act::ByRights:
        return;
    case Act::Blank:
        static_cast<TextBox&>(control).set_text("", FireEvents::Yes);
        return;
    case Act::BlankEntry:
        // Refused by a list without a blank entry (the categories), which
        // keeps its current choice.
        static_cast<ComboBox&>(control).set_text(" ", FireEvents::Yes);
        return;
    case Act::Lock:
        set_locked(control, true);
        return;
    case Act::Unlock:
        set_locked(control, false);
        return;
    case Act::UnlockUnlessEdit:
        if (edit_mode_state().gEditMode != "EDIT")
            set_locked(control, false);
        return;
    case Act::Enable:
        control.set_enabled(true);
        return;
    case Act::Disable:
        control.set_enabled(false);
        return;
    }
}

// Every assignment is its own step: a failing one is skipped.
void run_column(const std::vector<Row>& table, Act Row::*column)
{
    for (const Row& row : table)
        for (Control* control : row.controls)
            vb::skip_on_error([&] { act(*control, row.*column); });
}

}

void ClearDetails()
{
    frmMain& f = main_window();
    run_column(detail_table(f), &Row::clear);
    // The header's thumbnail is the item's too: blank fields beside the
    // picture of the item shown before would pass for that item.
    vb::skip_on_error([&] { f.Image3.set_picture(f.Image1.picture()); });
}

void SetEditMode()
{
    frmMain& f = main_window();
    // White replaces the colour of the item's operating-status class until
    // the item is loaded again.
    vb::skip_on_error([&] { f.Combo3.set_back_color(forms::kWhite); });
    run_column(command_table(f), &Row::edit);
    run_column(detail_table(f), &Row::edit);
}

void SetViewMode()
{
    frmMain& f = main_window();
    vb::skip_on_error([&] { f.Command51.set_enabled(true); });
    run_column(detail_table(f), &Row::view);
    run_column(command_table(f), &Row::view);
    ApplyAccountRights();
}

}
