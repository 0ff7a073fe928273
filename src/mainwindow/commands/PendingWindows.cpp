/*
 * Gives the bar-code input and the report picker their behaviour. Their controls are created by
 * the member initializers in the header, which run before the constructor bodies, so the bodies
 * can attach the click handlers at once.
 */
#include "mainwindow/commands/PendingWindows.h"

#include "mainwindow/commands/CommandWindows.h"
#include "mainwindow/layout/frmMain.h"

#include "platform/forms/Windows.h"
#include "platform/win/Registry.h"
#include "platform/vb/Error.h"

namespace mainwindow {

frmBarCode::frmBarCode()
    : Form({ .name = "frmBarCode", .caption = "Bar-Code Input Scan", .width = 4665, .height = 1830,
          .border_style = forms::vbFixedSingle, .icon = "" })
{
    Command25.on_click = [this] { unload(); };
}

void ShowPendingBarCodeInput()
{
    forms::instance<frmBarCode>().show(forms::Modal::Yes);
}

frmRepQuery::frmRepQuery()
    : Form({ .name = "frmRepQuery", .caption = "Reports", .width = 5775, .height = 5700,
          .border_style = forms::vbFixedSingle, .icon = "" })
{
    Command5.on_click = [this] { unload(); };
    // Runs also when the opener sets the box from the stored value.
    Check1.on_click = [this] {
        // SaveRegistrySetting takes no arguments and works from this shared request, so key, name
        // and text must all be set before the call.
        win::RegistryRequest& request = win::registry();
        request.gRegKeyName = std::string(win::kConsoleKey);
        request.gRegValueName = "KD_RPMax";
        // Any state other than 1 is stored as "0".
        request.gRegValueText = Check1.value() == 1 ? "1" : "0";
        win::SaveRegistrySetting();
    };
}

}
