#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"

namespace addin {

// A minimal main window with only the start-up timer, for a process in
// which the real main window (mainwindow::frmMain) has not installed its
// own timer (see StartUpTimer.h).
class frmMain : public forms::Form {
public:
    frmMain();

    // Armed by M_Execute and M_ExecAlert; the start-up disarms it first, so
    // it fires once per arming.
    forms::Timer& Timer1;
};

}
