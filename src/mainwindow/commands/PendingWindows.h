#pragma once

// The least bodies of windows that other subsystems build, so that every key
// and button of the main window opens something until they land. Each is
// replaced by its subsystem's own window through command_windows().

#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

namespace mainwindow {

// The bar-code input: one field of at most 25 characters and a close
// button (also Esc). It looks nothing up yet.
class frmBarCode : public forms::Form {
public:
    frmBarCode();

    forms::TextBox& Text1 = add<forms::TextBox>({ .name = "Text1", .left = 240, .top = 360, .width = 4095,
        .height = 315, .max_length = 25 });
    forms::CommandButton& Command25 = add<forms::CommandButton>({ .name = "Command25", .left = 3755, .top = 840,
        .width = 580, .height = 480, .caption = "Close", .tool_tip = "Close.", .cancel_button = true });
};

void ShowPendingBarCodeInput();

// The report picker: the list of reports, its count, and the box that keeps
// the output window's maximised state as "KD_RPMax". It runs no report yet.
class frmRepQuery : public forms::Form {
public:
    frmRepQuery();

    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .width = 1275, .height = 930,
        .border_style = 0 });
    forms::ListBox& List1 = add<forms::ListBox>({ .name = "List1", .left = 120, .top = 1080, .width = 5415,
        .height = 3180 });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .left = 4935, .top = 4320, .width = 600,
        .height = 255, .caption = "0", .tool_tip = "Displays the number of available reports.", .alignment = 1 });
    forms::CheckBox& Check1 = add<forms::CheckBox>({ .name = "Check1", .left = 120, .top = 4320, .width = 3000,
        .height = 255, .caption = "Maximize output screen.", .value = 1 });
    forms::CommandButton& Command5 = add<forms::CommandButton>({ .name = "Command5", .left = 4955, .top = 4740,
        .width = 580, .height = 480, .caption = "Close", .cancel_button = true });
};

}
