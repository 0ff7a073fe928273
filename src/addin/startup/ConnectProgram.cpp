#include "addin/startup/ConnectProgram.h"

#include "addin/startup/MainWindowCommands.h"
#include "addin/startup/StartUpHandler.h"

#include "addin/StartUpTimer.h"
#include "alerts/ConnectAlerts.h"
#include "attachments/ConnectAttachments.h"
#include "items/commands/ConnectItemCommands.h"
#include "items/commands/ConnectItemTools.h"
#include "listing/ConnectListing.h"
#include "mainwindow/commands/ConnectMainCommands.h"
#include "lookups/ConnectLookups.h"
#include "listing/hierarchy/ConnectHierarchy.h"
#include "mainwindow/commands/SectionButtons.h"
#include "mainwindow/layout/MainWindowEvents.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"
#include "transfer/ConnectTransfer.h"
#include "services/DataControlRows.h"
#include "reports/ConnectReports.h"
#include "reports/ReportPicker.h"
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
    transfer::ConnectTransfer();
    services::InstallDataControlRows();
    lookups::ConnectLookups();
    reports::ConnectReports();
    forms::connect<mainwindow::frmMain>([](mainwindow::frmMain& f) {
        if (!f.Command44.on_click)
            f.Command44.on_click = [] { reports::OpenReportPicker(); };
    });
    views::ConnectViews();
    attachments::ConnectAttachments();
    alerts::ConnectAlerts();
    mainwindow::ConnectMainCommands();
    forms::connect<mainwindow::frmMain>(
        [](mainwindow::frmMain& f) { f.Timer1.on_timer = [] { StartUpTimerEvent(); }; });
    addin::set_start_up_timer([]() -> forms::Timer& { return mainwindow::main_window().Timer1; });
}

}
