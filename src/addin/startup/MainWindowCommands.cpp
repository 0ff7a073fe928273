#include "addin/startup/MainWindowCommands.h"

#include "addin/windows/AboutBox.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "settings/frmAdmin.h"

namespace startup {

void ShowAdministration()
{
    auto& main = mainwindow::main_window();
    vb::skip_on_error([&] { forms::instance<settings::frmAdmin>().Picture1.set_picture(main.Picture1.picture()); });
    vb::skip_on_error([] { forms::instance<settings::frmAdmin>().show(forms::Modal::Yes); });
}

void ConnectMainWindowCommands()
{
    forms::connect<mainwindow::frmMain>([](mainwindow::frmMain& f) {
        f.Command21.on_click = [] { ShowAdministration(); };
        f.Picture5.on_click = [] { addin::ShowAboutBox(); };
    });
}

}
