/*
 * Mails an HTML notice when an item's operating status has changed. NotifyOpStatusChange takes the
 * item's values from the main window, builds one message, reads the accounts to notify, then looks
 * up and mails them one after another. The message is reused between accounts with just the
 * recipient replaced. Errors go through two retry loops with separate reports, one for the notice
 * and one for the address lookup.
 */
#include "alerts/StatusNotice.h"

#include "alerts/MailRequest.h"
#include "items/ItemEditState.h"
#include "mainwindow/layout/frmMain.h"
#include "services/Databases.h"
#include "services/SharedState.h"
#include "platform/com/ComObject.h"
#include "platform/com/SiblingAddIns.h"
#include "platform/dao/Database.h"
#include "platform/forms/Driver.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

namespace alerts {

namespace {

const vb::FailureReport& notice_failure()
{
    static const vb::FailureReport report { "KD353", "Retrieval Error", "Could not retrieve data from database." };
    return report;
}

const vb::FailureReport& lookup_failure()
{
    static const vb::FailureReport report { "KD354", "Retrieval Error", "Could not retrieve data from database." };
    return report;
}

// The notification list, read whole on a connection of the notice's own, so
// that window events run during the sending can neither close it nor change
// what the notice goes through.
std::vector<std::string> notify_accounts(vb::Attempt& attempt)
{
    std::vector<std::string> accounts;
    auto db = services::OpenEquipmentDb(attempt);
    auto rs = db.OpenRecordset("Select * from NotifyRules where Rule = 'OPSTATCHANGE'");
    while (!rs.Eof()) {
        accounts.push_back(vb::text_of(rs["Account"]));
        rs.MoveNext();
    }
    rs.Close();
    return accounts;
}

// Trims and upper-cases both sides, so case and padding do not hide a match. The caller tests for
// a blank address first, since a blank one would match a sender without an address.
bool is_own_address(const std::string& address)
{
    return vb::UCase(vb::Trim(address)) == vb::UCase(vb::Trim(services::state().account.gUserEMail));
}

}

StatusChange CurrentStatusChange()
{
    auto& f = mainwindow::main_window();
    return { vb::Trim(f.Text1.text()), vb::Trim(f.Text2.text()), items::edit_state().gPrevOpStatus,
        vb::Trim(f.Combo3.text()) };
}

std::string StatusNoticeBody(const StatusChange& c)
{
    const auto& account = services::state().account;
    return "The Operating Status for Item: <b>" + c.itemId + " : " + c.description
        + "</b> has been changed.<br><br>Previous Value:<br><b>" + c.previousStatus
        + "</b><br><br>New Value:<br><b>" + c.newStatus + "</b><br><br>This change was made by account: <b>"
        + account.gUserName + " (" + account.gUserAccount
        + ")</b><br><br><font size=1 face=arial>This is an automated notification sent from your Mivo CMMS.</font><br>";
}

void NotifyOpStatusChange()
{
    // A blank notify program path ends the call before the database or the add-in is touched.
    if (vb::Trim(services::state().folders.gNotifyProgramPath).empty())
        return;
    vb::RetryLoop(notice_failure(), [](vb::Attempt& attempt) {
        // Copied before the loop, because DoEvents below lets the window change while mails are
        // still going out.
        const StatusChange change = CurrentStatusChange();
        MailMessage message;
        message.reference = change.itemId;
        message.subject = "Operating Status Change Notice: " + change.itemId;
        message.body = StatusNoticeBody(change);
        // 0 because the markup travels in the body itself; 1 would make the body the path of an
        // HTML file. Attachments stay unset, so the request has 20 positions.
        message.bodyKind = 0;
        for (const std::string& account : notify_accounts(attempt)) {
            auto mail = com::create<com::MailAddIn>(com::kMailProgId);
            const std::string address = vb::Trim(GetEmployeeEMail(account));
            if (!address.empty() && !is_own_address(address)) {
                message.recipientName = vb::Trim(account);
                message.recipientAddress = address;
                const vb::Variant result = mail->SendMail(BuildMailRequest(message));
                forms::DoEvents();
                // A refused mail is an answer and not an exception: it costs no try, and the loop
                // goes on to the next account. With gBypassConfirm set, no box is shown.
                if (!MailWasSent(result) && !services::state().keys.gBypassConfirm)
                    forms::MsgBox(NotSentText(result), forms::vbCritical | forms::vbOKOnly, "Error");
            }
            forms::driver().pause(300);
            forms::DoEvents();
        }
    });
}

std::string GetEmployeeEMail(const std::string& accountName)
{
    // Declared outside the loop, so it is still empty if no try gets as far as reading the row;
    // NotifyOpStatusChange then passes over that account.
    std::string address;
    vb::RetryLoop(lookup_failure(), [&](vb::Attempt& attempt) {
        auto db = services::OpenDbForAttempt(
            attempt, services::DbPathIn(services::state().paths.gUserDbPath, "g_udat.mdb"));
        // The name is bound as a parameter, so an apostrophe in it does not end an SQL string.
        // With several matching rows the first one returned counts.
        auto rs = db.OpenRecordset("Select EMail from EMPS where EmpName = ?", { accountName });
        address = rs.Eof() ? std::string() : vb::Trim(vb::text_of(rs["EMail"]));
        rs.Close();
    });
    return address;
}

}
