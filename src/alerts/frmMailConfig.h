/*
 * Lays out the settings window for e-mails sent by hand: a frame of switches, a frame of defaults,
 * and a save and a close button. Two private helpers build the rows, so that these share size and
 * margin and differ in frame, name, top and caption. Initialisers run in declaration order, which
 * ties the order of the members to the frames they use.
 */
#pragma once

#include "alerts/frmAlerts.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Frame.h"
#include "platform/forms/OptionButton.h"

namespace alerts {

// The manual e-mail parameters: six switches and the window's defaults.
// Handlers in MailConfigWindow.cpp.
class frmMailConfig : public forms::Form {
public:
    frmMailConfig();

    forms::Shape& Shape1 = add<forms::Shape>({ .name = "Shape1", .left = -120, .top = -120, .width = 12495,
        .height = 1095, .back_color = alert_design::kWhite, .fore_color = alert_design::kWhite, .border_style = 0,
        .back_style = 1 });
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .width = 1275, .height = 930,
        .border_style = 0 });
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .left = 1980, .top = 360,
        .width = 3000, .height = 300, .border_style = 0 });
    forms::PictureBox& Picture11 = add<forms::PictureBox>({ .name = "Picture11", .left = -360, .top = 960,
        .width = 15000, .height = 135, .border_style = 0 });
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .left = 120, .top = 1100, .width = 4935,
        .height = 495,
        .caption = "These parameters only apply when sending e-mails manually and do not impact notifications "
                   "sent automatically.",
        .back_color = alert_design::kGrey, .fore_color = alert_design::kNavy,
        .font = forms::Font { "Arial", 8.25f, true } });

    // Must stay declared above its rows: check takes the frame's address, and a reference member
    // is not bound until its own initialiser has run.
    forms::Frame& Frame2 = add<forms::Frame>({ .name = "Frame2", .left = 120, .top = 1680, .width = 4935,
        .height = 1800, .caption = " Options ", .back_color = alert_design::kGrey });
    // Rows sit 240 apart, equal to their height. The last one ends at 1440 + 240 = 1680 in a frame
    // 1800 high.
    forms::CheckBox& Check1 = check(Frame2, "Check1", 240, "Disable e-mail capabilities.");
    forms::CheckBox& Check2 = check(Frame2, "Check2", 480, "Disable supplier/contact dropdown when sending e-mail.");
    forms::CheckBox& Check3 = check(Frame2, "Check3", 720, "Disable account dropdown when sending e-mail.");
    forms::CheckBox& Check4 = check(Frame2, "Check4", 960, "Disable free-form address field when sending e-mail.");
    // From here a tick grants something, while in the four rows above a tick takes something away.
    // Keep the two senses apart when reading the values.
    forms::CheckBox& Check7 = check(Frame2, "Check7", 1200, "Allow regular accounts to use e-mail capabilities.");
    forms::CheckBox& Check8 = check(Frame2, "Check8", 1440, "Allow read-only accounts to use e-mail capabilities.");

    // Begins 120 below Frame2, which ends at 1680 + 1800 = 3480. As the container of the three
    // options it also makes them one exclusive group.
    forms::Frame& Frame1 = add<forms::Frame>({ .name = "Frame1", .left = 120, .top = 3600, .width = 4935,
        .height = 1560, .caption = " Defaults ", .back_color = alert_design::kGrey });
    // Option3 is the top row and Option1 the second, so a name's number is no guide to its row.
    forms::OptionButton& Option3 = option(Frame1, "Option3", 240, "Default to Supplier / Contract.");
    forms::OptionButton& Option1 = option(Frame1, "Option1", 480, "Default to User Account.");
    forms::OptionButton& Option2 = option(Frame1, "Option2", 720, "Default to free-form address field.");
    forms::CheckBox& Check5 = check(Frame1, "Check5", 960, "Default to HTML messages.");
    forms::CheckBox& Check6 = check(Frame1, "Check6", 1200, "Default to include attachments.");

    forms::CommandButton& cmdSave = add<forms::CommandButton>({ .name = "cmdSave", .left = 120, .top = 5400,
        .width = 580, .height = 480, .tool_tip = "Save changes.",
        .style = alert_design::kGraphical });
    // Esc presses this button, so leaving by keyboard cancels.
    forms::CommandButton& cmdClose = add<forms::CommandButton>({ .name = "cmdClose", .left = 4480, .top = 5400,
        .width = 580, .height = 480, .tool_tip = "Cancel changes.",
        .style = alert_design::kGraphical, .cancel_button = true });

private:
    // Left and top count from the frame; 120 + 4695 = 4815 leaves 120 free on the right of a frame
    // 4935 wide. The caption doubles as the tool tip, so a text cut off at that width can still be
    // read.
    forms::CheckBox& check(forms::Frame& frame, const char* name, forms::Twips top, const char* caption)
    {
        return add<forms::CheckBox>({ .name = name, .container = &frame, .left = 120, .top = top, .width = 4695,
            .height = 240, .caption = caption, .tool_tip = caption, .back_color = alert_design::kGrey });
    }
    // Same row geometry as check. No starting value is passed, so which default is on has to be
    // set after construction.
    forms::OptionButton& option(forms::Frame& frame, const char* name, forms::Twips top, const char* caption)
    {
        return add<forms::OptionButton>({ .name = name, .container = &frame, .left = 120, .top = top,
            .width = 4695, .height = 240, .caption = caption, .tool_tip = caption,
            .back_color = alert_design::kGrey });
    }
};

// Opens the window, given the opener's logo and fade strip.
void ShowMailConfig(const forms::Picture& logo, const forms::Picture& fade);

void ConnectMailConfigWindow();

}
