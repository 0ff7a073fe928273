#pragma once

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"

namespace siblings {

// "Links": one button per sibling view of the shown item. Stays open after
// a view, so several can be run in a row; Command5 (also Esc) unloads it.
class frmLinks : public forms::Form {
public:
    frmLinks();

    forms::Shape& shpHeader; // the white band across the top
    forms::PictureBox& Picture3; // the main window's logo, put in by the opener
    forms::PictureBox& Picture1;
    forms::PictureBox& picFade;
    forms::PictureBox& Picture2;
    forms::CommandButton& Command2; // inventory
    forms::CommandButton& Command3; // work orders
    forms::CommandButton& Command4; // purchase orders
    forms::CommandButton& Command1; // passwords
    forms::CommandButton& Command5;

private:
    void load();
};

}
