#include "mainwindow/commands/Reminder.h"

#include "mainwindow/commands/AccountRights.h"
#include "mainwindow/layout/frmMain.h"

#include "services/HostLog.h"
#include "services/ItemRegistry.h"
#include "services/SharedState.h"
#include "platform/com/HostLibrary.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"

#include <memory>

namespace mainwindow {

namespace {

// The add-in's program identifier, by which the host comes back to the item.
constexpr const char* kReminderClass = "KELDORAN.CLSMAIN";

}

void CreateReminder()
{
    frmMain& f = main_window();
    if (!f.Picture9.visible())
        return; // no item shown
    const std::string entry = vb::Trim(f.List1.text());
    if (entry.empty())
        return;
    const auto& s = services::state();
    if (s.flags.gRemindersDisabled != 0) {
        forms::MsgBox("Reminder creation has been disabled.\r\nContact your administrator for details.",
            forms::vbInformation + forms::vbOKOnly, "Inactive Feature");
        return;
    }
    if (CommandAccessLevel() == "0" && s.flags.gReadOnlyMayRemind != 1) {
        forms::MsgBox("You are not allowed to create reminders.", forms::vbCritical + forms::vbOKOnly,
            "Invalid Access");
        return;
    }

    // The host writes a reminder for whatever entry it is given: an item
    // another copy deleted or renamed is let go of instead.
    const std::string id = vb::Trim(entry.substr(0, entry.find(':')));
    if (services::LookUpOrLetGo(id) != services::ItemIdLookup::Taken)
        return;

    std::shared_ptr<com::HostLibrary> host;
    vb::skip_on_error([&] { host = services::HostLibrarySession(); });
    if (!host)
        return; // every later call would fail the same way
    vb::skip_on_error([&] {
        host->DetUser(s.account.gUserName, s.account.gUserEMail, s.account.gUserTitle, s.account.gUserAccount);
    });
    // One action: a value that cannot be computed (days that are no number)
    // creates no reminder.
    vb::skip_on_error([&] {
        const double today = vb::Date();
        com::ReminderArgs reminder {
            .userDbPath = s.paths.gUserDbPath,
            .userName = s.account.gUserName,
            .createdDate = vb::month_first_text(today),
            .dueDate = vb::month_first_text(vb::DateAdd("d", vb::CDbl(vb::Variant(s.flags.gReminderDays)), today)),
            .fifth = "",
            .calendarMode = s.flags.gCalendarMode,
            .className = kReminderClass,
            .itemText = entry,
            .userAccount = s.account.gUserAccount,
            .reminderPath = s.paths.gReminderPath,
        };
        host->RemCreate(reminder);
    });
}

}
