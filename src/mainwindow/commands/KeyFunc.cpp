#include "mainwindow/commands/KeyFunc.h"

#include "mainwindow/commands/CommandWindows.h"
#include "mainwindow/layout/EditModeState.h"

#include "platform/forms/Types.h"
#include "platform/vb/Error.h"

namespace mainwindow {

void ShowBarCodeInput()
{
    if (!edit_mode_state().gEditMode.empty())
        return; // the scan would load another item over the typed changes
    vb::skip_on_error([] {
        if (command_windows().ShowBarCodeInput)
            command_windows().ShowBarCodeInput();
    });
}

void KeyFunc(int& keyCode, int& shift)
{
    (void)shift; // Shift+F12, Ctrl+F12 and Alt+F12 act as F12
    if (keyCode != forms::vbKeyF12)
        return;
    ShowBarCodeInput();
}

}
