#pragma once

#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"

// The report output window as far as its printout reads it: the grid, the
// busy label and picture.
class OutputStandIn : public forms::Form {
public:
    OutputStandIn()
        : Form({ .name = "frmOutputStandIn" })
    {
    }
    forms::FlexGrid& MFG1 = add<forms::FlexGrid>({ .name = "MFG1" });
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3", .visible = false });
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .visible = false });
};
