/*
 * Sets the click handlers of two main-window controls. The logo is read from Picture1 at each
 * click, so the administration window gets the picture of that moment.
 */
#include "addin/startup/MainWindowCommands.h"

#include "addin/windows/AboutBox.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"
#include "settings/AdminWindow.h"

namespace startup {

void ShowAdministration() { settings::ShowAdminWindow(mainwindow::main_window().Picture1.picture()); }

void ConnectMainWindowCommands()
{
    forms::connect<mainwindow::frmMain>([](mainwindow::frmMain& f) {
        f.Command21.on_click = [] { ShowAdministration(); };
        f.Picture5.on_click = [] { addin::ShowAboutBox(); };
    });
}

}
