/*
 * Opens the report picker, the e-mail window and the help document for the main window's buttons.
 * The two windows come from command_windows(), are filled through their controls' names and are
 * then shown modal, so all filling has to come before the show call. Nearly every step runs in its
 * own skip_on_error, so one that fails leaves its control as it was and the following steps still
 * run.
 */
#include "mainwindow/commands/Launchers.h"

#include "mainwindow/commands/AccountRights.h"
#include "mainwindow/commands/CommandWindows.h"
#include "mainwindow/commands/ShownItem.h"
#include "mainwindow/commands/WindowControls.h"
#include "mainwindow/layout/frmMain.h"

#include "services/ProductInfo.h"
#include "platform/com/ComObject.h"
#include "platform/com/SiblingAddIns.h"
#include "platform/forms/App.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win/Registry.h"
#include "services/ItemRegistry.h"

namespace mainwindow {

using detail::control_of;

void ShowReportPicker()
{
    CommandWindows& windows = command_windows();
    // A failing list reports itself; the picker opens with what it holds.
    vb::skip_on_error([&] { windows.LoadAvailableReports(); });
    forms::Form* picker = nullptr;
    // A window that cannot be created leaves the pointer null, and the command then ends without a
    // message.
    vb::skip_on_error([&] { picker = &windows.frmRepQuery(); });
    if (!picker)
        return;
    forms::Form& p = *picker;
    vb::skip_on_error([&] {
        // Counted from the list box itself, so the reports must be loaded before this; after a
        // failed load the number still matches what the list shows.
        const int count = control_of<forms::ListBox>(p, "List1").list_count();
        control_of<forms::Label>(p, "Label2").set_caption(vb::Trim(std::to_string(count)));
    });
    vb::skip_on_error([&] { detail::HandOverLogo(p, "Picture3"); });
    vb::skip_on_error([&] {
        // The read leaves its result in the shared gRegistryValue, which the next line takes;
        // another registry read between the two would replace it.
        win::ReadRegistryValue("Software\\" + std::string(win::kConsoleKey), "KD_RPMax");
        const bool maximise = win::RegistryNumber(win::registry().gRegistryValue) == 1;
        control_of<forms::CheckBox>(p, "Check1").set_value(maximise ? 1 : 0, forms::FireEvents::Yes);
    });
    vb::skip_on_error([&] { p.show(forms::Modal::Yes); });
}

void MailShownItem()
{
    // Comes before the two tests, so that they judge the main window as this call leaves it.
    services::CatchUpWithOtherCopies();
    if (!ItemShown() || !ListingEntrySelected())
        return;
    frmMain& f = main_window();
    forms::Form* window = nullptr;
    vb::skip_on_error([&] { window = &command_windows().frmEMail(); });
    if (window) {
        vb::skip_on_error([&] { control_of<forms::Label>(*window, "lblMsg").set_caption(f.List1.text()); });
        vb::skip_on_error([&] { detail::HandOverLogo(*window, "Picture4"); });
        vb::skip_on_error([&] { detail::HandOverFade(*window, "Picture11"); });
        vb::skip_on_error([&] { detail::HandOverFade(*window, "Picture5"); });
    }
    // Only an add-in that cannot be created is reported missing: a failure of
    // the window itself is no reason to send the user to install one. The
    // filled window stays loaded after the box.
    if (!vb::skip_on_error([] { com::CreateObject(com::kMailProgId); })) {
        forms::MsgBox("You do not have the Vosqret add-in installed. This is required to use the e-mail "
                      "functionality.\r\n\r\nFor more information, please visit "
                + std::string(services::kMakerWebAddress) + ".",
            forms::vbCritical + forms::vbOKOnly, "Missing Add-In");
        return;
    }
    // Without a window but with the add-in present, the command ends quietly.
    if (window)
        vb::skip_on_error([&] { window->show(forms::Modal::Yes); });
}

std::string HelpDocumentPath()
{
    // The level is text, so it is compared with "2" and not with a number; any other value, an
    // empty one included, gives main.pdf.
    const char* document = CommandAccessLevel() == "2" ? "mainad.pdf" : "main.pdf";
    return forms::app().path + "\\helpkd\\" + document;
}

void ShowHelp()
{
    vb::skip_on_error([] { forms::open_document(HelpDocumentPath()); });
}

}
