#pragma once

#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"

namespace siblings {

// "Add-In Connectivity": which sibling add-ins answered the detection that
// runs each time the window loads. One frame per sibling with a check box,
// a status line and a sentence; the panels are disabled, so the boxes only
// show the result. Opened modally; its close button (also Esc) unloads it.
class frmReferences : public forms::Form {
public:
    frmReferences();

    // ---- Header band
    forms::Shape& Shape1;
    forms::PictureBox& Picture5; // the main window's logo
    forms::PictureBox& Picture4;
    forms::PictureBox& Picture6; // the main window's fade strip

    // ---- Row 1: contacts (left), maintenance (right)
    forms::Frame& Frame1;
    forms::PictureBox& Picture7;
    forms::CheckBox& Check8;
    forms::Label& Label4;
    forms::Label& Label1;
    forms::Frame& Frame2;
    forms::PictureBox& Picture8;
    forms::CheckBox& Check2;
    forms::Label& Label6;
    forms::Label& Label5;

    // ---- Row 2: inventory (left), password store (right)
    forms::Frame& Frame3;
    forms::PictureBox& Picture9;
    forms::CheckBox& Check1;
    forms::Label& Label3;
    forms::Label& Label2;
    forms::Frame& Frame4;
    forms::PictureBox& Picture10;
    forms::CheckBox& Check3;
    forms::Label& Label7;
    forms::Label& Label8;

    // ---- Row 3: purchasing (left), e-mail notification (right)
    forms::Frame& Frame5;
    forms::PictureBox& Picture11;
    forms::CheckBox& Check4;
    forms::Label& Label10;
    forms::Label& Label9;
    forms::Frame& Frame6;
    forms::PictureBox& Picture12;
    forms::CheckBox& Check5;
    forms::Label& Label11;
    forms::Label& Label12;

    forms::CommandButton& Command2;

private:
    void load();
    void show_detection();
};

}
