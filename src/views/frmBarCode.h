#pragma once

#include "views/ViewDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

namespace views {

// The bar-code input: an identifier scanned (the reader types it and Enter)
// or typed brings that item into the main window. The listing finds it by
// its name. See BarCode.h.
class frmBarCode : public forms::Form {
public:
    frmBarCode();

    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .left = 120, .top = 120,
        .width = 480, .height = 480, .back_color = design::kGrey, .border_style = design::kBorderNone });
    forms::Label& Label4
        = add<forms::Label>(design::caption("Label4", nullptr, 720, 180, 3000, "Scan Equipment ID Bar-Code:"));
    forms::TextBox& Text1 = add<forms::TextBox>({ .name = "Text1", .left = 720, .top = 420, .width = 3675,
        .height = 315, .tool_tip = "Equipment ID scan field.", .back_color = design::kWhite, .font = design::kText,
        .max_length = 25 });
    forms::CommandButton& Command1
        = add<forms::CommandButton>(design::pictureButton("Command1", 3155, 840, "Click to accept bar-code entry."));
    forms::CommandButton& Command5 = add<forms::CommandButton>([] {
        auto d = design::pictureButton("Command5", 3815, 840, "Close bar-code input scan screen.");
        d.cancel_button = true;
        return d;
    }());
};

// The item search box of Ctrl+F: hands the typed identifier back in
// gSearchItemId.
class frmSearchItem : public forms::Form {
public:
    frmSearchItem();

    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .left = 120, .top = 120,
        .width = 480, .height = 480, .back_color = design::kGrey, .border_style = design::kBorderNone });
    forms::Label& Label5 = add<forms::Label>(
        design::caption("Label5", nullptr, 720, 120, 3000, "Enter Equipment Identification (ID):"));
    forms::TextBox& Text1 = add<forms::TextBox>({ .name = "Text1", .left = 720, .top = 390, .width = 2985,
        .height = 315, .back_color = design::kWhite, .font = design::kText, .max_length = 70 });
    // Below the visible area: only Escape reaches it.
    forms::CommandButton& Command2 = add<forms::CommandButton>(
        { .name = "Command2", .left = 720, .top = 3000, .width = 580, .height = 480, .cancel_button = true });
};

}
