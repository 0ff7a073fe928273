/*
 * Describes the settings window: start-up filters, report preferences with colour previews,
 * presets of new items, and the buttons below them. Controls that repeat get their design from the
 * private helpers at the end, which fix sizes, fonts and columns, so a call passes little more
 * than a name, a place and a text. Members are initialised in the order they are written and the
 * helpers use Frame1 and Frame3, so each frame has to stay above the controls placed in it. Values
 * are neither loaded nor stored here.
 */
#pragma once

#include "admintools/AdminToolsDesign.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"

namespace admintools {

// The "Defaults" window: the report grid's look, the start-up filters and
// lock, and the presets of new items, stored together by one save; see
// DefaultsWindow.h and DefaultPresets.h.
class frmDefaults : public forms::Form {
public:
    // The Form base is complete before the members are initialised, so they may already call add()
    // and the helpers while the rest of the window is still being built.
    frmDefaults();

    // ---- Header -------------------------------------------------------------
    forms::Shape& Shape1 = add<forms::Shape>({ .name = "Shape1", .left = -120, .top = -120, .width = 12135,
        .height = 1095, .back_color = design::kNavy, .fore_color = design::kNavy,
        .border_style = design::kBorderNone, .back_style = 1 });
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .width = 1275, .height = 930,
        .border_style = design::kBorderNone });
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 10190, .top = 320,
        .width = 1395, .height = 285, .border_style = design::kBorderNone, .auto_size = true });
    // Reaches from -480 to 12675, past both sides of the window's 11790, so that neither end of
    // the strip shows.
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -480, .top = 960,
        .width = 13155, .height = 180, .border_style = design::kBorderNone });

    // ---- Start-up filters ---------------------------------------------------
    forms::Frame& Frame2 = add<forms::Frame>(frame("Frame2", 120, 1140, 6195, 2115, " Startup Filters "));
    forms::Label& Label1 = add<forms::Label>(caption("Label1", Frame2, 300, 300, "Startup Category:"));
    // Sorted, so an entry's position does not tell when it was added; the same holds for Combo2.
    forms::ComboBox& Combo1 = add<forms::ComboBox>({ .name = "Combo1", .container = &Frame2, .left = 2340,
        .top = 300, .width = 3735, .height = 315, .tool_tip = "Click to set default startup category.",
        .font = design::arial(8.25f), .style = design::kDropDownList, .sorted = true });
    forms::Label& Label2 = add<forms::Label>(caption("Label2", Frame2, 300, 660, "Startup Building:"));
    forms::ComboBox& Combo2 = add<forms::ComboBox>({ .name = "Combo2", .container = &Frame2, .left = 2340,
        .top = 660, .width = 3735, .height = 315, .tool_tip = "Click to select the default building category.",
        .font = design::arial(8.25f), .style = design::kDropDownList, .sorted = true });
    forms::CheckBox& Check1 = add<forms::CheckBox>({ .name = "Check1", .container = &Frame2, .left = 300,
        .top = 1080, .width = 5655, .height = 255, .caption = "Startup with equipment details windows LOCKED.",
        .tool_tip = "Select to lock windows details window on startup.", .back_color = design::kGrey,
        .font = design::arial(8.25f) });

    // ---- Report matrix preferences -----------------------------------------
    forms::Frame& Frame1 = add<forms::Frame>(frame("Frame1", 120, 3360, 6195, 2955, " Report Matrix Preferences"));
    forms::Label& Label3 = add<forms::Label>(caption("Label3", Frame1, 300, 300, "Report output font size:"));
    // The limit counts characters, so 99 is the largest size that fits, but it does not keep
    // letters out.
    forms::TextBox& Text2 = add<forms::TextBox>({ .name = "Text2", .container = &Frame1, .left = 2340, .top = 300,
        .width = 495, .height = 285, .tool_tip = "Default font size for report output.",
        .font = design::arial(8.25f), .max_length = 2 });
    forms::Label& Label4 = add<forms::Label>(caption("Label4", Frame1, 300, 660, "Default column width:"));
    // Five characters allow widths up to 99999; as with Text2, the limit says nothing about what
    // is typed.
    forms::TextBox& Text3 = add<forms::TextBox>({ .name = "Text3", .container = &Frame1, .left = 2340, .top = 660,
        .width = 855, .height = 285, .tool_tip = "Default column width for report output.",
        .font = design::arial(8.25f), .max_length = 5 });
    forms::Label& Label5 = add<forms::Label>(caption("Label5", Frame1, 300, 1020, "Report background:"));
    // Picture5 to Picture9 are the five previews, matching the 5 to 9 that SetColourPreview takes.
    // Each is white until a colour is painted.
    forms::PictureBox& Picture5 = add<forms::PictureBox>(preview("Picture5", 1020));
    // The change buttons share one word, so the "&" moves to give each its own access key: N here,
    // then G, C and E. Command8 has none.
    forms::CommandButton& Command3 = add<forms::CommandButton>(
        change("Command3", 1020, "CHA&NGE", "Click to select report background color."));
    forms::Label& Label6 = add<forms::Label>(caption("Label6", Frame1, 300, 1380, "Report foreground:"));
    forms::PictureBox& Picture6 = add<forms::PictureBox>(preview("Picture6", 1380));
    forms::CommandButton& Command4 = add<forms::CommandButton>(
        change("Command4", 1380, "CHAN&GE", "Click to select report foreground color."));
    forms::Label& Label7 = add<forms::Label>(caption("Label7", Frame1, 300, 1740, "Heading background:"));
    forms::PictureBox& Picture7 = add<forms::PictureBox>(preview("Picture7", 1740));
    // Button and preview numbers do not run in step: Command3 and Command4 belong to Picture5 and
    // Picture6, but Command6, Command7 and Command8 to Picture7, Picture8 and Picture9. Command5
    // is the close button. The shared top value shows which belong together.
    forms::CommandButton& Command6 = add<forms::CommandButton>(
        change("Command6", 1740, "&CHANGE", "Click to select heading background color."));
    forms::Label& Label8 = add<forms::Label>(caption("Label8", Frame1, 300, 2100, "Heading foreground:"));
    forms::PictureBox& Picture8 = add<forms::PictureBox>(preview("Picture8", 2100));
    forms::CommandButton& Command7 = add<forms::CommandButton>(
        change("Command7", 2100, "CHANG&E", "Click to select heading foreground color."));
    forms::Label& Label9 = add<forms::Label>(caption("Label9", Frame1, 300, 2460, "Output background:"));
    forms::PictureBox& Picture9 = add<forms::PictureBox>(preview("Picture9", 2460));
    forms::CommandButton& Command8 = add<forms::CommandButton>(
        change("Command8", 2460, "CHANGE", "Click to select output background color."));
    // Shares the row of Command8, whose right edge is 3300 + 855 = 4155, which leaves a gap of 105
    // twips.
    forms::CommandButton& Command1 = add<forms::CommandButton>({ .name = "Command1", .container = &Frame1,
        .left = 4260, .top = 2460, .width = 855, .height = 270, .caption = "RESET",
        .tool_tip = "Click to reset settings to their default values.", .font = design::arial(8.25f) });

    // ---- Presets of new items, one row every 360 twips ----------------------
    forms::Frame& Frame3 = add<forms::Frame>(frame("Frame3", 6420, 1140, 5235, 5175, " Default Record Parameters "));
    // Caption and list are paired only by the row number passed to both helpers, so moving a
    // preset means changing both.
    forms::Label& Label10 = add<forms::Label>(preset_caption("Label10", 0, "Class:"));
    forms::ComboBox& Combo5 = add<forms::ComboBox>(preset_list("Combo5", 0));
    forms::Label& Label11 = add<forms::Label>(preset_caption("Label11", 1, "Operating Status:"));
    forms::ComboBox& Combo6 = add<forms::ComboBox>(preset_list("Combo6", 1));
    forms::Label& Label12 = add<forms::Label>(preset_caption("Label12", 2, "Building:"));
    forms::ComboBox& Combo7 = add<forms::ComboBox>(preset_list("Combo7", 2));
    forms::Label& Label13 = add<forms::Label>(preset_caption("Label13", 3, "Floor:"));
    forms::ComboBox& Combo8 = add<forms::ComboBox>(preset_list("Combo8", 3));
    forms::Label& Label14 = add<forms::Label>(preset_caption("Label14", 4, "Line:"));
    forms::ComboBox& Combo9 = add<forms::ComboBox>(preset_list("Combo9", 4));
    forms::Label& Label15 = add<forms::Label>(preset_caption("Label15", 5, "State:"));
    // The list numbers jump here: rows 0 to 4 hold Combo5 to Combo9, rows 5 and 6 hold Combo3 and
    // Combo4, and rows 7 to 12 hold Combo10 to Combo15. A loop over the numbers therefore does not
    // follow the rows on screen.
    forms::ComboBox& Combo3 = add<forms::ComboBox>(preset_list("Combo3", 5));
    forms::Label& Label16 = add<forms::Label>(preset_caption("Label16", 6, "Country:"));
    forms::ComboBox& Combo4 = add<forms::ComboBox>(preset_list("Combo4", 6));
    forms::Label& Label17 = add<forms::Label>(preset_caption("Label17", 7, "Dimension UOM:"));
    forms::ComboBox& Combo10 = add<forms::ComboBox>(preset_list("Combo10", 7));
    forms::Label& Label18 = add<forms::Label>(preset_caption("Label18", 8, "Weight UOM:"));
    forms::ComboBox& Combo11 = add<forms::ComboBox>(preset_list("Combo11", 8));
    forms::Label& Label19 = add<forms::Label>(preset_caption("Label19", 9, "Cost Center:"));
    forms::ComboBox& Combo12 = add<forms::ComboBox>(preset_list("Combo12", 9));
    forms::Label& Label20 = add<forms::Label>(preset_caption("Label20", 10, "Currency:"));
    forms::ComboBox& Combo13 = add<forms::ComboBox>(preset_list("Combo13", 10));
    forms::Label& Label21 = add<forms::Label>(preset_caption("Label21", 11, "Depreciation %:"));
    // The percentages keep the order they are added in: 10% after 9%.
    forms::ComboBox& Combo14 = add<forms::ComboBox>(preset_list("Combo14", 11, false));
    forms::Label& Label22 = add<forms::Label>(preset_caption("Label22", 12, "Depreciation Frequency:"));
    // The last row that fits: row 12 starts at 360 + 4320 = 4680 and ends at 4995 of Frame3's
    // 5175. A row 13 would end at 5355, so it needs a taller frame.
    forms::ComboBox& Combo15 = add<forms::ComboBox>(preset_list("Combo15", 12));

    // ---- Buttons and the colour dialog --------------------------------------
    forms::CommandButton& Command16 = add<forms::CommandButton>({ .name = "Command16", .left = 120, .top = 6500,
        .width = 580, .height = 480, .tool_tip = "Click to save default settings.", .style = design::kGraphical });
    forms::CommandButton& Command11 = add<forms::CommandButton>({ .name = "Command11", .left = 780, .top = 6500,
        .width = 580, .height = 480, .tool_tip = "E-Mail Notifications", .style = design::kGraphical });
    // Esc clicks it too; the window has no control box to close it by.
    forms::CommandButton& Command5 = add<forms::CommandButton>({ .name = "Command5", .left = 11090, .top = 6500,
        .width = 580, .height = 480, .tool_tip = "Click to close the defaults screen.", .style = design::kGraphical,
        .cancel_button = true });
    // Has no place or size, since the dialog is not drawn on the window itself. It is the form's
    // only one, beside five change buttons.
    forms::CommonDialog& CD1 = add<forms::CommonDialog>({ .name = "CD1" });

private:
    // Sets no container, so the frame lies on the window itself. Being static, it needs no other
    // member and can be used before the first frame exists.
    static forms::Design frame(const char* name, forms::Twips left, forms::Twips top, forms::Twips width,
        forms::Twips height, const char* text)
    {
        return { .name = name, .left = left, .top = top, .width = width, .height = height, .caption = text,
            .back_color = design::kGrey, .fore_color = design::kNavy, .font = design::arial(8.25f, true) };
    }

    // The frame is a parameter because the captions of all three frames are made here. The label
    // is set 30 twips below the row's top, to line up with the text inside the taller box beside
    // it. The width of 1935 keeps it clear of the inputs: 300 + 1935 = 2235, and they start at
    // 2340.
    static forms::Design caption(const char* name, forms::Frame& in, forms::Twips left, forms::Twips top,
        const char* text)
    {
        return { .name = name, .container = &in, .left = left, .top = top + 30, .width = 1935, .height = 225,
            .caption = text, .back_color = design::kGrey, .font = design::arial(8.25f) };
    }

    // Not static, because it takes the address of Frame1; a call from a member declared above
    // Frame1 would use a reference that is not bound yet.
    forms::Design preview(const char* name, forms::Twips top)
    {
        return { .name = name, .container = &Frame1, .left = 2340, .top = top, .width = 855, .height = 255,
            .back_color = design::kWhite };
    }

    // Starts 105 twips after the preview, which ends at 2340 + 855 = 3195. It depends on Frame1 in
    // the same way as preview().
    forms::Design change(const char* name, forms::Twips top, const char* text, const char* tip)
    {
        return { .name = name, .container = &Frame1, .left = 3300, .top = top, .width = 855, .height = 270,
            .caption = text, .tool_tip = tip, .font = design::arial(8.25f) };
    }

    // Row 3 gives 360 + 1080 = 1440, and caption() adds its 30, so the label stands at 1470 beside
    // a list at 1440.
    forms::Design preset_caption(const char* name, int row, const char* text)
    {
        return caption(name, Frame3, 240, 360 + 360 * row, text);
    }

    // Must use the same 360 twips per row as preset_caption, or captions and lists drift apart.
    // The 360.0f keeps the sum a float, because braces refuse to narrow a run-time int to a
    // floating type; preset_caption passes its sum as an ordinary argument, where that conversion
    // is allowed.
    forms::Design preset_list(const char* name, int row, bool sorted = true)
    {
        return { .name = name, .container = &Frame3, .left = 2280, .top = 360.0f + 360 * row, .width = 2775,
            .height = 315, .font = design::arial(8.25f), .style = design::kDropDownList, .sorted = sorted };
    }
};

}
