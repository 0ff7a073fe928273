/*
 * Turns one item change into host alerts. The change code picks a set of fixed texts, which supply
 * both the AlertType looked up in the Alerts table and the wording of the message. RaiseItemAlerts
 * builds that message once per attempt, then walks the matching rows and hands the host library
 * one filled argument block per row. User, paths, date format and reminder days come from the
 * shared state.
 */
#include "alerts/ItemAlerts.h"

#include "services/Databases.h"
#include "services/HostLog.h"
#include "services/SharedState.h"
#include "platform/com/HostLibrary.h"
#include "platform/dao/Database.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

namespace alerts {

namespace {

struct KindTexts {
    const char* type;
    const char* heading;
    const char* leadIn;
};

const KindTexts& texts_of(ItemChange kind)
{
    static const KindTexts added { "ADDED",
        "This is a system-invoked alert to inform you that the following item has been added:", "Added by " };
    static const KindTexts edited { "EDITED",
        "This is a system-invoked alert to inform you that the following item has been edited:", "Edited by " };
    static const KindTexts deleted { "DELETED",
        "This is a system-invoked alert to inform you that the following item has been deleted:", "Deleted by " };
    // Deleted leaves the switch and shares the last return, so a value outside the enum also gets
    // the deletion texts instead of running off the end.
    switch (kind) {
    case ItemChange::Added:
        return added;
    case ItemChange::Edited:
        return edited;
    case ItemChange::Deleted:
        break;
    }
    return deleted;
}

const vb::FailureReport& dll_failure()
{
    static const vb::FailureReport report { "KD707", "DLL Call Failure", "", vb::ReportKind::LogOnly };
    return report;
}

}

const char* AlertTypeOf(ItemChange kind) { return texts_of(kind).type; }

std::int16_t AlertPriority(const vb::Variant& alertPr)
{
    const std::string word = vb::Trim(vb::UCase(vb::text_of(alertPr)));
    if (word == "URGENT")
        return 1;
    if (word == "HIGH")
        return 2;
    if (word == "MEDIUM")
        return 3;
    return 4;
}

std::string AlertMessage(ItemChange kind, const std::string& itemText, double now)
{
    const auto& state = services::state();
    const KindTexts& t = texts_of(kind);
    return std::string(t.heading) + "\r\n\r\n" + itemText + "\r\n" + t.leadIn + state.account.gUserName + " on: "
        + vb::Format(vb::Variant::date(now), state.flags.gDateFormat + " HH:MM:SS AM/PM");
}

void RaiseItemAlerts(std::uint8_t kindCode, const std::string& itemText)
{
    // Codes above 2 are taken as a deletion: a 7 becomes 2, so the cast yields a named kind.
    const auto kind = static_cast<ItemChange>(kindCode > 2 ? 2 : kindCode);
    vb::RetryLoop(dll_failure(), [&](vb::Attempt& attempt) {
        const auto& state = services::state();
        auto library = services::HostLibrarySession();
        auto db = services::OpenEquipmentDb(attempt);
        // One clock reading serves the message and the due dates, so the alerts of an attempt
        // agree on the time.
        const double now = vb::Now();
        const std::string message = AlertMessage(kind, itemText, now);
        auto rs = db.OpenRecordset("Select * from Alerts where AlertType = ?", { AlertTypeOf(kind) });
        while (!rs.Eof()) {
            com::AlertArgs alert;
            alert.reminderPath = state.paths.gReminderPath;
            alert.userDbPath = state.paths.gUserDbPath;
            alert.userAccount = state.account.gUserAccount;
            alert.userName = state.account.gUserName;
            alert.product = "KELDOR";
            alert.alertUser = vb::Trim(vb::UCase(vb::text_of(rs["AlertUser"])));
            // The due date counts from that reading: 3 reminder days on 30 January give 2
            // February, passed month first as text.
            alert.dueDate
                = vb::month_first_text(vb::DateAdd("d", vb::CDbl(vb::Variant(state.flags.gReminderDays)), now));
            alert.priority = AlertPriority(rs["AlertPr"]);
            alert.message = message;
            alert.className = "KELDORAN.CLSMAIN";
            // A deletion leaves this field empty; the item text still reaches the reader within
            // the message.
            alert.itemText = kind == ItemChange::Deleted ? std::string() : itemText;
            library->CAlert(alert);
            rs.MoveNext();
        }
    });
}

}
