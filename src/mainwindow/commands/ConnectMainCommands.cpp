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
    // The zoom (Command48), copy (Command31), search (Command19) and parent
    // details (Command49) buttons belong to the item views, the attachments
    // button (Command12) and the image browser (imgSearch) to the
    // attachments: each connects its own windows.
    forms::connect<frmMain>([](frmMain& f) {
        f.Command14.on_click = [] { ShowItemTemplate(); };
        f.Command22.on_click = [] { ShowItemLinks(); };
        f.Command47.on_click = [] { ShowHierarchyWindow(); };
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
