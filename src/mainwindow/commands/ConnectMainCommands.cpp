#include "mainwindow/commands/ConnectMainCommands.h"

#include "mainwindow/commands/CompanionWindows.h"
#include "mainwindow/commands/DetailKeys.h"
#include "mainwindow/commands/FieldZooms.h"
#include "mainwindow/commands/Launchers.h"
#include "mainwindow/commands/Reminder.h"
#include "mainwindow/layout/frmMain.h"

#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"

namespace mainwindow {

void ConnectMainCommands()
{
    ConnectDetailKeys();
    ConnectFieldZooms();
    // The zoom (Command48) and copy (Command31) buttons belong to the item
    // views, which connect their own windows.
    forms::connect<frmMain>([](frmMain& f) {
        f.Command49.on_click = [] { ShowParentDetails(); };
        f.Command12.on_click = [] { ShowItemAttachments(); };
        f.Command14.on_click = [] { ShowItemTemplate(); };
        f.Command22.on_click = [] { ShowItemLinks(); };
        f.Command19.on_click = [] { ShowSearchWindow(); };
        f.Command47.on_click = [] { ShowHierarchyWindow(); };
        f.imgSearch.on_click = [] { ShowImageBrowser(); };
        f.Command44.on_click = [] { ShowReportPicker(); };
        f.cmdMail.on_click = [] { MailShownItem(); };
        f.Command43.on_click = [] { ShowHelp(); };
        f.Command51.on_click = [] { CreateReminder(); };
        // The selected entry, whichever entry the pointer rests on.
        f.List1.on_mouse_move = [&f](int, int, forms::Twips, forms::Twips) {
            vb::skip_on_error([&] { f.List1.set_tool_tip_text(f.List1.text()); });
        };
    });
}

}
