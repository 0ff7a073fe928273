/*
 * Fills, shows and handles the About box. ShowAboutBox copies the account, version and pictures
 * from the shared state and the main window into the box, then shows it modal; the handlers set by
 * ConnectAboutBox serve it while it is open. Most statements run in their own skip, so one that
 * fails leaves its control as it was and the rest still run.
 */
#include "addin/windows/AboutBox.h"

#include "addin/windows/frmAbout.h"

#include "services/HostLog.h"
#include "addin/ProductInfo.h"
#include "services/SharedState.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/com/HostLibrary.h"
#include "platform/forms/App.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

#include <functional>

namespace addin {

using namespace services;

namespace {

void skip(const std::function<void()>& statement) { vb::skip_on_error(statement); }

void report_dll_failure()
{
    // Logged before the message, which waits for the user's answer.
    WriteHostLog("ERROR: KD700 : DLL Call Failure");
    forms::MsgBox("An incompatibility problem has been experienced with your DLL.\r\n"
                  "Your MIVOLIB.DLL file needs to be updated.",
        forms::vbCritical + forms::vbOKOnly, "KD700 : DLL Call Failure");
}

std::string version_text()
{
    const forms::App& app = forms::app();
    // Major 3, minor 1 and revision 42 give "Version 3.1 - B42".
    return "Version " + std::to_string(app.major) + "." + std::to_string(app.minor) + " - B"
        + std::to_string(app.revision);
}

void fill(frmAbout& about)
{
    const AccountInfo& account = state().account;
    auto& main = mainwindow::main_window();
    skip([&] { about.Label2.set_caption("Mivo" + vb::Chr(153) + " Keldor"); });
    skip([&] { about.Label9.set_caption(vb::UCase(account.gUserName)); });
    skip([&] { about.Label13.set_caption(vb::UCase(account.gUserAccount)); });
    skip([&] { about.Label14.set_caption(vb::UCase(account.gUserTitle)); });
    skip([&] { about.Label10.set_caption(AccessLevelName(account.gAccessLevel)); });
    skip([&] { about.Label4.set_caption(version_text()); });
    // The numbers do not match across the windows: the main window's Picture1 goes to Picture2
    // here, and its Picture5 to Picture1.
    skip([&] { about.Picture2.set_picture(main.Picture1.picture()); });
    skip([&] { about.Picture1.set_picture(main.Picture5.picture()); });
}

}

void ConnectAboutBox(frmAbout& f)
{
    f.on_load = [&f] { LoadAboutBox(f); };
    f.Command1.on_click = [&f] { skip([&] { f.unload(); }); };
    f.Label15.on_click = [] { OpenMakerWebSite(); };
}

void LoadAboutBox(frmAbout& f)
{
    skip([&] { f.picFade.set_picture(mainwindow::main_window().picFade.picture()); });
    if (!services::window_design::LargeFonts())
        return;
    skip([&] { f.Label15.set_left(3400); });
    // Picture4 is moved from wherever it stands, while the other controls get fixed positions.
    skip([&] { f.Picture4.set_top(f.Picture4.top() + 30); });
    skip([&] { f.Picture4.set_left(f.Picture4.left() + 100); });
    skip([&] { f.Picture1.set_top(300); });
    skip([&] { f.Picture1.set_left(290); });
}

// One try; the object is released when it goes out of scope, after the
// report when the call failed.
void OpenMakerWebSite()
{
    std::shared_ptr<com::HostLibrary> host;
    try {
        // Returns with host still empty, so a user without the right to links never starts a host
        // session.
        if (vb::Val(state().account.gAccessLevel) != 2 && !state().admin.IPLinks)
            return; // links are the administrator's unless allowed to everyone
        host = HostLibrarySession();
        host->gBrowser(std::string(kMakerWebAddress), 1, 0);
        forms::DoEvents();
    } catch (const vb::Error&) {
        report_dll_failure();
    }
}

void ShowAboutBox()
{
    // Filled first, because the modal show does not return until the box is closed.
    skip([] { fill(forms::instance<frmAbout>()); });
    skip([] { forms::instance<frmAbout>().show(forms::Modal::Yes); });
}

std::string AccessLevelName(const std::string& level)
{
    // Val gives 0 for empty or non-numeric text, so such a level reads as "READ-ONLY"; "1.5"
    // matches no case and ends as "UNKNOWN".
    const double number = vb::Val(level);
    if (number == 0)
        return "READ-ONLY";
    if (number == 1)
        return "REGULAR";
    if (number == 2)
        return "SYSTEM ADMINISTRATOR";
    return "UNKNOWN";
}

}
