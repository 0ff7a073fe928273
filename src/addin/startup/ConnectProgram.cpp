/*
 * Joins the subsystems by calling their connect functions one after another on the caller's
 * thread, then ties the start-up to the main window's timer. The start-up itself does not run
 * here: it waits for a tick of that timer. The order of the calls matters where a later one fills
 * hooks or handlers that an earlier one has set up.
 */
#include "addin/startup/ConnectProgram.h"

#include "addin/startup/InstallCommandWindows.h"
#include "addin/startup/MainWindowCommands.h"
#include "addin/startup/StartUpHandler.h"

#include "addin/StartUpTimer.h"
#include "admintools/ConnectAdminTools.h"
#include "alerts/ConnectAlerts.h"
#include "attachments/ConnectAttachments.h"
#include "depreciation/ConnectDepreciation.h"
#include "items/commands/ConnectItemCommands.h"
#include "items/commands/ConnectItemTools.h"
#include "listing/ConnectListing.h"
#include "listing/hierarchy/ConnectHierarchy.h"
#include "lookups/ConnectLookups.h"
#include "mainwindow/commands/ConnectMainCommands.h"
#include "mainwindow/commands/SectionButtons.h"
#include "mainwindow/layout/MainWindowEvents.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"
#include "printing/ConnectPrinting.h"
#include "reports/ConnectReports.h"
#include "services/DataControlRows.h"
#include "services/windows/ControlWorkProgress.h"
#include "siblings/ConnectSiblings.h"
#include "templates/ConnectTemplates.h"
#include "transfer/ConnectTransfer.h"
#include "views/ConnectViews.h"

namespace startup {

void ConnectProgram()
{
    mainwindow::ConnectMainWindow();
    mainwindow::ConnectSectionButtons();
    listing::ConnectListing();
    listing::ConnectHierarchy();
    items::ConnectItemCommands();
    items::ConnectItemTools();
    ConnectMainWindowCommands();
    // The main window's own commands first: a subsystem that owns a window
    // connects its opener after them, and the windows go into their hooks.
    mainwindow::ConnectMainCommands();
    InstallCommandWindows();
    transfer::ConnectTransfer();
    admintools::ConnectAdminTools();
    services::InstallDataControlRows();
    services::InstallControlWorkProgress();
    lookups::ConnectLookups();
    reports::ConnectReports();
    views::ConnectViews();
    attachments::ConnectAttachments();
    templates::ConnectTemplates();
    siblings::ConnectSiblings();
    printing::ConnectPrinting();
    depreciation::ConnectDepreciation();
    alerts::ConnectAlerts();
    // The tick handler is connected before the timer is handed over below, so a start request
    // cannot arm a timer that has nothing to run.
    forms::connect<mainwindow::frmMain>(
        [](mainwindow::frmMain& f) { f.Timer1.on_timer = [] { StartUpTimerEvent(); }; });
    // A function is registered instead of a reference, so main_window() is called when the timer
    // is asked for, not while the program is being wired.
    addin::set_start_up_timer([]() -> forms::Timer& { return mainwindow::main_window().Timer1; });
}

}
