/*
 * Lays out the search dialog as data: each member is a reference to a control that add makes from
 * a design while the form is being constructed. The initialisers run in declaration order, after
 * the Form base and before the constructor body, so that body can already use the controls. Each
 * design repeats its member's name as a string, so a rename has to change both.
 */
#pragma once

#include "views/ViewDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"

namespace views {

// The detailed search: a word or phrase, every item that holds it, and a
// click brings the item into the main window. Modal, or detached (modeless
// and on top). The listing finds it by its name. See SearchWindow.h.
class frmSearch : public forms::Form {
public:
    frmSearch();

    forms::Shape& Shape1 = add<forms::Shape>(design::band(7500));
    // The logo design brings its own name, replaced here to match the member, as Picture1 is the
    // title picture on this form.
    forms::PictureBox& Picture2 = add<forms::PictureBox>([] {
        auto d = design::logo();
        d.name = "Picture2";
        return d;
    }());
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .left = 5880, .top = 330,
        .width = 1080, .height = 285, .back_color = design::kWhite, .border_style = design::kBorderNone });
    forms::PictureBox& picFade = add<forms::PictureBox>(design::fade(-120, 7500));
    forms::Label& Label2
        = add<forms::Label>(design::caption("Label2", nullptr, 120, 1140, 3000, "Enter Search Word/Phrase:"));
    // Ends at 6360 (120 + 6240), leaving a gap of 120 before Command1 at 6480. Typing stops at 30
    // characters.
    forms::TextBox& Text1 = add<forms::TextBox>({ .name = "Text1", .left = 120, .top = 1380, .width = 6240,
        .height = 315, .tool_tip = "Enter your search word / phrase here.", .back_color = design::kWhite,
        .font = design::kText, .max_length = 30 });
    forms::CommandButton& Command1 = add<forms::CommandButton>([] {
        auto d = design::pictureButton("Command1", 6480, 1305, "Click to perform search.");
        d.default_button = true;
        return d;
    }());
    forms::Label& Label1 = add<forms::Label>(
        design::caption("Label1", nullptr, 120, 1920, 5000, "Record(s) that contain your Search Word/Phrase:"));
    // Sorted, so an entry's index need not follow the order in which entries were added.
    forms::ListBox& List1 = add<forms::ListBox>({ .name = "List1", .left = 120, .top = 2160, .width = 6915,
        .height = 3330, .font = design::kText, .sorted = true });
    forms::Label& Label4 = add<forms::Label>([] {
        auto d = design::caption("Label4", nullptr, 120, 5640, 3000, "0 Matches");
        d.tool_tip = "Indicates the number of matches that were found from your search.";
        return d;
    }());
    // Starts hidden, like Label3 beside it. Both lie over List1 and their middles meet at about
    // 3480 (3240 + 240 here, 3380 + 97 there), so move them together.
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .left = 2160, .top = 3240,
        .width = 480, .height = 480, .visible = false, .back_color = design::kGrey,
        .border_style = design::kBorderNone });
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3", .left = 2760, .top = 3380, .width = 2400,
        .height = 195, .caption = "Searching... Please wait.", .visible = false, .back_color = design::kWhite,
        .fore_color = design::kNavy, .font = design::kCaption });
    forms::CommandButton& Command2
        = add<forms::CommandButton>(design::pictureButton("Command2", 5795, 5760, "Click to detach search window."));
    // The cancel button answers Esc, as Command1, the default button, answers Enter.
    forms::CommandButton& Command15 = add<forms::CommandButton>([] {
        auto d = design::pictureButton("Command15", 6455, 5760, "Click to close the search window.");
        d.cancel_button = true;
        return d;
    }());
};

}
