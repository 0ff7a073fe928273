/*
 * Declares two windows, one listing the accounts told of an operating-status change and one for
 * ticking accounts, and the function that opens the first. Every control is a reference member
 * whose initializer calls add on the form with a name, a position and a look, so the layout is
 * built while the object is constructed. Controls are created in the order they are declared. The
 * classes hold no event code; clicks do nothing until handlers are attached to the controls.
 */
#pragma once

#include "alerts/frmAlerts.h"
#include "platform/forms/Image.h"
#include "platform/forms/ListBox.h"

namespace alerts {

// The accounts that receive the operating-status notice. Handlers in
// MailNotifyWindows.cpp.
class frmMailNotify : public forms::Form {
public:
    // Member initializers run before the constructor's body, so every control below already exists
    // when that body starts.
    frmMailNotify();

    // Starting at -120 on both axes puts the band's left and top edges outside the window; it
    // reaches down to 975 (-120 + 1095).
    forms::Shape& Shape1 = add<forms::Shape>({ .name = "Shape1", .left = -120, .top = -120, .width = 12495,
        .height = 1095, .back_color = alert_design::kNavy, .fore_color = alert_design::kNavy, .border_style = 0,
        .back_style = 1 });
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .width = 1275, .height = 930,
        .border_style = 0 });
    // Starts at 960, 15 units above the band's lower edge at 975, so the two overlap and leave no
    // gap.
    forms::PictureBox& Picture11 = add<forms::PictureBox>({ .name = "Picture11", .left = -240, .top = 960,
        .width = 15000, .height = 135, .border_style = 0 });
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .left = 4400, .top = 360,
        .width = 3000, .height = 300, .border_style = 0 });
    forms::Label& Label6 = add<forms::Label>({ .name = "Label6", .left = 120, .top = 1200, .width = 7455,
        .height = 255, .caption = "Notify the following users when an Operating Status has changed on an item:",
        .back_color = alert_design::kGrey, .fore_color = alert_design::kNavy,
        .font = forms::Font { "Arial", 8.25f, true } });
    // The list ends at 3390 (1440 + 1950), just 10 units above lblCount, so a taller list means
    // moving the count and the lower buttons down too.
    forms::ListBox& List1 = add<forms::ListBox>({ .name = "List1", .left = 120, .top = 1440, .width = 6855,
        .height = 1950, .font = forms::Font { "Arial", 8.25f } });
    // The caption starts as "0", so the label reads as an empty count until code sets it.
    forms::Label& lblCount = add<forms::Label>({ .name = "lblCount", .left = 120, .top = 3400, .width = 735,
        .height = 255, .caption = "0", .tool_tip = "Displays the number of accounts to be notified.",
        .back_color = alert_design::kNavy, .fore_color = alert_design::kWhite, .border_style = 1, .alignment = 2 });
    forms::CommandButton& cmdEdit = add<forms::CommandButton>({ .name = "cmdEdit", .left = 7080, .top = 1440,
        .width = 580, .height = 480, .tool_tip = "Click to EDIT the listing.",
        .style = alert_design::kGraphical });
    forms::CommandButton& cmdSave = add<forms::CommandButton>({ .name = "cmdSave", .left = 120, .top = 3840,
        .width = 580, .height = 485, .tool_tip = "Click to SAVE notification settings.",
        .style = alert_design::kGraphical });
    forms::CommandButton& Command1 = add<forms::CommandButton>({ .name = "Command1", .left = 780, .top = 3840,
        .width = 580, .height = 485, .tool_tip = "Configure manual e-mail parameters.",
        .style = alert_design::kGraphical });
    // Escape presses this button. No button of this window is marked as the default one.
    forms::CommandButton& cmdClose = add<forms::CommandButton>({ .name = "cmdClose", .left = 7080, .top = 3840,
        .width = 580, .height = 480, .tool_tip = "Click to close notification menu.",
        .style = alert_design::kGraphical, .cancel_button = true });
};

// The host accounts to tick for the notice.
class frmSelAccounts : public forms::Form {
public:
    frmSelAccounts();

    // The window's background picture: drawn at its top left, behind every
    // other control.
    forms::Image& picBackground = add<forms::Image>({ .name = "picBackground" });
    forms::Label& Label6 = add<forms::Label>({ .name = "Label6", .left = 120, .top = 120, .width = 4575,
        .height = 255, .caption = "Select all applicable accounts:", .back_color = alert_design::kGrey,
        .fore_color = alert_design::kNavy, .font = forms::Font { "Arial", 8.25f, true } });
    // Sorting ties an entry's index to its text: adding another account can shift it, so an index
    // taken before an addition may then name a different account.
    forms::ListBox& List1 = add<forms::ListBox>({ .name = "List1", .left = 120, .top = 360, .width = 4575,
        .height = 3180, .style = 1, .sorted = true });
    // Enter accepts through this button, while Escape cancels through cmdClose.
    forms::CommandButton& cmdSave = add<forms::CommandButton>({ .name = "cmdSave", .left = 120, .top = 3720,
        .width = 580, .height = 480, .tool_tip = "Click to continue.",
        .style = alert_design::kGraphical, .default_button = true });
    // The three buttons on the left are spaced 660 apart, a width of 580 and a gap of 80: 120,
    // 780, 1440.
    forms::CommandButton& cmdYesSel = add<forms::CommandButton>({ .name = "cmdYesSel", .left = 780, .top = 3720,
        .width = 580, .height = 480, .tool_tip = "Click to select all accounts.",
        .style = alert_design::kGraphical });
    forms::CommandButton& cmdNoSel = add<forms::CommandButton>({ .name = "cmdNoSel", .left = 1440, .top = 3720,
        .width = 580, .height = 480, .tool_tip = "Click to deselect all accounts.",
        .style = alert_design::kGraphical });
    forms::CommandButton& cmdClose = add<forms::CommandButton>({ .name = "cmdClose", .left = 4120, .top = 3720,
        .width = 580, .height = 480, .tool_tip = "Cancel changes.",
        .style = alert_design::kGraphical, .cancel_button = true });
};

// Opens the notification accounts, given the opener's logo and fade strip.
void ShowMailNotify(const forms::Picture& logo, const forms::Picture& fade);

void ConnectMailNotifyWindows();

}
