/*
 * Lays out the window for mailing an item: who receives it, in which form, with what comments and
 * with or without attachments. Three option buttons pair with three inputs: Option3 with Combo1,
 * Option4 with Combo2 and Option5 with Text1; the first pair starts active. The free functions
 * below the class build list entries or take an existing window by reference. Colours and style
 * constants come from frmAlerts.h.
 */
#pragma once

#include "alerts/frmAlerts.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/TextBox.h"

namespace alerts {

// Sends the item shown in the main window through the e-mail add-in.
// Handlers in EMailWindow.cpp.
class frmEMail : public forms::Form {
public:
    frmEMail();

    forms::Shape& Shape1 = add<forms::Shape>({ .name = "Shape1", .left = -120, .top = -120, .width = 12495,
        .height = 1095, .back_color = alert_design::kWhite, .fore_color = alert_design::kWhite, .border_style = 0,
        .back_style = 1 });
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .width = 1275, .height = 930,
        .border_style = 0 });
    // Ends at 6360 + 1575 = 7935, the right edge shared with the input fields (120 + 7815).
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 6360, .top = 360,
        .width = 1575, .height = 300, .border_style = 0 });
    forms::PictureBox& Picture11 = add<forms::PictureBox>({ .name = "Picture11", .left = -480, .top = 960,
        .width = 15000, .height = 135, .border_style = 0 });
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .left = 120, .top = 1150,
        .width = 480, .height = 480, .back_color = alert_design::kGrey, .border_style = 0 });
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .left = 1320, .top = 1150, .width = 6615,
        .height = 255, .caption = "You have selected to e-mail the following item:",
        .back_color = alert_design::kGrey, .font = forms::Font { "Arial", 9.0f, true } });
    // Has no caption here, so it is blank until the item's text is set.
    forms::Label& lblMsg = add<forms::Label>({ .name = "lblMsg", .left = 1320, .top = 1380, .width = 6615,
        .height = 315, .back_color = alert_design::kGrey, .fore_color = forms::rgb(128, 0, 0),
        .font = forms::Font { "Arial", 11.25f, true, true } });
    forms::PictureBox& Picture5 = add<forms::PictureBox>({ .name = "Picture5", .left = -240, .top = 1750,
        .width = 15000, .height = 135, .border_style = 0 });
    // Of the three recipient calls this one passes true, so one option is on from the start. It
    // must agree with the inputs: Combo1 is enabled, Combo2 and Text1 are not.
    forms::OptionButton& Option3 = recipient("Option3", 1920, "Send to supplier/contact:", true);
    forms::ComboBox& Combo1 = add<forms::ComboBox>({ .name = "Combo1", .left = 120, .top = 2160, .width = 7815,
        .height = 315, .font = kText, .style = alert_design::kDropDownList, .sorted = true });
    forms::OptionButton& Option4 = recipient("Option4", 2640, "Send to Account:", false);
    // Starts disabled because Option4 is off; the two states have to change together.
    forms::ComboBox& Combo2 = add<forms::ComboBox>({ .name = "Combo2", .left = 120, .top = 2880, .width = 7815,
        .height = 315, .enabled = false, .font = kText, .style = alert_design::kDropDownList, .sorted = true });
    forms::OptionButton& Option5 =
        recipient("Option5", 3360, "Send to someone else: (Enter a valid e-mail address):", false);
    forms::TextBox& Text1 = add<forms::TextBox>({ .name = "Text1", .left = 120, .top = 3600, .width = 7815,
        .height = 375, .enabled = false, .font = kText });
    // Option buttons exclude one another within their container. This box gives Option1 and
    // Option2 a group of their own, so choosing the format does not clear the recipient choice
    // made on the form.
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .left = 120, .top = 4080,
        .width = 4000, .height = 480, .back_color = alert_design::kGrey, .border_style = 0 });
    forms::OptionButton& Option1 = add<forms::OptionButton>({ .name = "Option1", .container = &Picture1,
        .width = 3900, .height = 240, .caption = "Send as an HTML e-mail.", .back_color = alert_design::kGrey,
        .font = kText, .value = 1 });
    // Coordinates count from Picture1: two rows of 240 fill its height of 480.
    forms::OptionButton& Option2 = add<forms::OptionButton>({ .name = "Option2", .container = &Picture1,
        .top = 240, .width = 3900, .height = 240, .caption = "Send as an attachment.",
        .back_color = alert_design::kGrey, .font = kText });
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3", .left = 120, .top = 4560, .width = 2000,
        .height = 255, .caption = "Comments:", .back_color = alert_design::kGrey,
        .fore_color = alert_design::kNavy, .font = forms::Font { "Arial", 8.25f, true } });
    // Starts disabled and in the window's grey, so it takes no typing until it is enabled.
    forms::TextBox& txtNotes = add<forms::TextBox>({ .name = "txtNotes", .left = 120, .top = 4800, .width = 7815,
        .height = 1095, .enabled = false, .back_color = alert_design::kGrey, .font = kText, .multi_line = true,
        .scroll_bars = 2 });
    forms::CheckBox& chkAttach = add<forms::CheckBox>({ .name = "chkAttach", .left = 120, .top = 6000,
        .width = 3000, .height = 255, .caption = "Include attachments.", .back_color = alert_design::kGrey,
        .font = kText });
    forms::CommandButton& cmdSend = add<forms::CommandButton>({ .name = "cmdSend", .left = 120, .top = 6360,
        .width = 580, .height = 480, .tool_tip = "Click to send e-mail.",
        .style = alert_design::kGraphical });
    forms::CommandButton& cmdClose = add<forms::CommandButton>({ .name = "cmdClose", .left = 7440, .top = 6360,
        .width = 580, .height = 480, .tool_tip = "Click to close e-mail menu.",
        .style = alert_design::kGraphical, .cancel_button = true });

private:
    // Static for a reason of order: an ordinary member declared down here would be initialised
    // after the controls above that read it.
    static inline const forms::Font kText { "Arial", 8.25f };
    // Names no container, so the three options sit on the form itself and end up in one exclusive
    // group.
    forms::OptionButton& recipient(const char* name, forms::Twips top, const char* caption, bool on)
    {
        return add<forms::OptionButton>({ .name = name, .left = 120, .top = top, .width = 7815, .height = 255,
            .caption = caption, .back_color = alert_design::kGrey, .fore_color = alert_design::kNavy,
            .font = forms::Font { "Arial", 8.25f, true }, .value = on ? 1 : 0 });
    }
};

// The entry texts of the recipient lists.
std::string AccountEntry(const std::string& name, const std::string& address);
std::string CompanyEntry(const std::string& company, const std::string& address);
// Company and address come first, as in CompanyEntry. With four strings in a row, swapped
// arguments still compile, so check the order at the call.
std::string ContactEntry(const std::string& company, const std::string& address, const std::string& name,
    const std::string& title);

void LoadMivoAccounts(frmEMail& w);
void LoadContactAccounts(frmEMail& w);
void SetDefault(frmEMail& w, const std::string& companyName);

void ConnectEMailWindow();

}
