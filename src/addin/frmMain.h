#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"

namespace addin {

// The main window, as far as the public class needs it: the start-up timer.
// This declaration is deliberately minimal; the main window's own design
// (its controls, layout and load step) completes it.
class frmMain : public forms::Form {
public:
    frmMain();

    // Armed by M_Execute and M_ExecAlert; the start-up disarms it first, so
    // it fires once per arming.
    forms::Timer& Timer1;
};

}
