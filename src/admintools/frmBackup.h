/*
 * Describes the backup and restore window as data: each member is a reference to a control that
 * add() creates from a list of named settings. Members are initialised in the order they are
 * written, so a frame has to stand above the controls that name it as their container. The class
 * holds layout and starting values only; it copies no files and fills in no folders.
 */
#pragma once

#include "admintools/AdminToolsDesign.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"

namespace admintools {

// The backup and restore window: the activity, the two folders, and the
// button that performs it; see BackupWindow.h for its handlers.
class frmBackup : public forms::Form {
public:
    // The Form base is complete before the members below are initialised, which is what lets them
    // call add().
    frmBackup();

    // ---- Header band --------------------------------------------------------
    forms::Shape& Shape1 = add<forms::Shape>({ .name = "Shape1", .left = -360, .top = -120, .width = 12495,
        .height = 1095, .back_color = design::kWhite, .fore_color = design::kWhite,
        .border_style = design::kBorderNone, .back_style = 1 });
    // Has no left or top of its own and so takes the defaults of the design type.
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .width = 1275, .height = 930,
        .border_style = design::kBorderNone, .auto_size = true });
    // The title badge, 179 pixels wide, ends 120 twips inside the client
    // area (6630 wide) at 15 twips a pixel, and further in at 12.
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .left = 3825, .top = 330,
        .width = 2685, .height = 285, .border_style = design::kBorderNone, .auto_size = true });
    // Starts at 960, while Shape1 ends at -120 + 1095 = 975; the overlap of 15 twips leaves no
    // grey line between them. The width of 7035 likewise runs past the client area of 6630.
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .top = 960, .width = 7035,
        .height = 180, .border_style = design::kBorderNone });

    // ---- Activity -----------------------------------------------------------
    forms::Frame& Frame1 = add<forms::Frame>({ .name = "Frame1", .left = 120, .top = 1080, .width = 6495,
        .height = 1095, .caption = " Select an Activity ", .back_color = design::kGrey,
        .fore_color = design::kNavy, .font = design::arial(8.25f, true) });
    // Starts selected, so the window opens on backup and a restore has to be chosen. Positions
    // count from the container: 360 here is 480 from the window's edge, as Frame1 stands at 120.
    forms::OptionButton& Option1 = add<forms::OptionButton>({ .name = "Option1", .container = &Frame1,
        .left = 360, .top = 360, .width = 5895, .height = 255, .caption = "BACKUP the active database.",
        .tool_tip = "Select to backup your database.", .back_color = design::kGrey,
        .font = design::arial(8.25f), .value = 1 });
    // Shares Frame1 with Option1, which makes the two one group where choosing one clears the
    // other.
    forms::OptionButton& Option2 = add<forms::OptionButton>({ .name = "Option2", .container = &Frame1,
        .left = 360, .top = 650, .width = 5895, .height = 255, .caption = "RESTORE database from backup location.",
        .tool_tip = "Select to restore a backup database.", .back_color = design::kGrey,
        .font = design::arial(8.25f) });

    // ---- Folders ------------------------------------------------------------
    forms::Frame& Frame2 = add<forms::Frame>({ .name = "Frame2", .left = 120, .top = 2280, .width = 6495,
        .height = 1455, .back_color = design::kGrey });
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .container = &Frame2, .left = 120, .top = 240,
        .width = 2600, .height = 195, .caption = "Active Database Location:", .back_color = design::kGrey,
        .font = design::arial_underlined(8.25f), .auto_size = true });
    // Mnemonics are off because a folder name may contain "&", which would otherwise vanish and
    // underline the next letter.
    forms::Label& Label4 = add<forms::Label>({ .name = "Label4", .container = &Frame2, .left = 240, .top = 480,
        .width = 6135, .height = 255, .tool_tip = "Active Database location.", .back_color = design::kGrey,
        .fore_color = design::kNavy, .font = design::arial(8.25f), .use_mnemonic = false });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .container = &Frame2, .left = 120, .top = 840,
        .width = 2600, .height = 195, .caption = "Backup Database Location:", .back_color = design::kGrey,
        .font = design::arial_underlined(8.25f), .auto_size = true });
    // Mnemonics are off as for Label4. It ends at 1080 + 255 = 1335, within the 1455 of Frame2.
    forms::Label& Label5 = add<forms::Label>({ .name = "Label5", .container = &Frame2, .left = 240, .top = 1080,
        .width = 6135, .height = 255, .tool_tip = "Backup database location.", .back_color = design::kGrey,
        .fore_color = design::kNavy, .font = design::arial(8.25f), .use_mnemonic = false });

    // ---- Buttons ------------------------------------------------------------
    forms::CommandButton& Command1 = add<forms::CommandButton>({ .name = "Command1", .left = 90, .top = 3870,
        .width = 580, .height = 480, .tool_tip = "Click to perform selected activity.",
        .style = design::kGraphical });
    // As the cancel button it is also clicked by Esc, which matters because the window is built
    // without a control box. It ends at 6030 + 580 = 6610, just inside the client width of 6630.
    forms::CommandButton& Command15 = add<forms::CommandButton>({ .name = "Command15", .left = 6030,
        .top = 3870, .width = 580, .height = 480, .tool_tip = "Click to close the backup / restore screen.",
        .style = design::kGraphical, .cancel_button = true });
};

}
