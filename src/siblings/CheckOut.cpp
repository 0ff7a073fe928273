/*
 * Hands the shown item to the inventory add-in for a check-out, once the item is known to be
 * stored still. The current paths, account and flags are packed into collections and given to a
 * fresh add-in object before the check-out call. The object leaves the guarded attempt only on
 * success, and is then dropped in a separate step.
 */
#include "siblings/CheckOut.h"

#include "siblings/InventoryFile.h"
#include "siblings/SiblingCall.h"
#include "platform/com/SiblingAddIns.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "services/ItemRegistry.h"

#include <initializer_list>

namespace siblings {

namespace {

// Items are added without keys, so their position is all that tells them apart; inserting or
// reordering one shifts the meaning of those after it.
std::shared_ptr<vb::Collection> collection_of(std::initializer_list<vb::Variant> items)
{
    auto c = std::make_shared<vb::Collection>();
    for (const vb::Variant& item : items)
        c->Add(item);
    return c;
}

std::shared_ptr<vb::Collection> path_collection(const services::HostPaths& p)
{
    return collection_of({ p.gPathItem1, p.gReminderPath, p.gMailPath, p.gLogPath, p.gUserDbPath, p.gSystemDbPath,
        p.gCompanyInfoPath, p.gSitePath });
}

// The 15th entry is wrapped so that it travels as a date and not as a plain number.
std::shared_ptr<vb::Collection> user_collection(const services::AccountInfo& a)
{
    return collection_of({ a.gUserAccount, a.gUserName, a.gUserTitle, a.gUserClass, a.gUserItem5, a.gUserItem6,
        a.gUserItem7, a.gUserItem8, a.gUserItem9, a.gUserItem10, a.gUserItem11, a.gUserWorkPhone, a.gUserCellPhone,
        a.gAccessLevel, vb::Variant::date(a.gUserItem15), a.gUserEMail, a.gAllowMultiInstance });
}

// Entries 5 to 7 are passed explicitly as bytes; the others take the Variant type that their own
// C++ type gives.
std::shared_ptr<vb::Collection> flag_collection(const services::HostFlags& f)
{
    return collection_of({ f.gFlagItem1, f.gFlagItem2, f.gFlagItem3, f.gFlagItem4,
        vb::Variant::byte(f.gRemindersDisabled), vb::Variant::byte(f.gReadOnlyMayRemind),
        vb::Variant::byte(f.gCalendarMode), f.gReminderDays, f.gFlagItem9, f.gDateFormat, f.gSiteName });
}

// The text ignores the string it is passed, so the wording is the same whatever failed.
const vb::FailureReport kReport { .code = "KD346", .title = "Link Failed", .sentence = "",
    .own_text = [](const std::string&) {
        return std::string("Could not successfully check out inventory.\n\nIf you continue to get this error, "
                           "ensure you are using the correct version of the Tolvek add-in.");
    } };

}

void CheckOutInventoryToItem()
{
    services::CatchUpWithOtherCopies();
    const std::string id = ShownItemId();
    if (id.empty() || !InventoryInstalled())
        return;
    // The inventory add-in writes a check-out for whatever item it is given:
    // one another copy deleted or renamed is let go of instead.
    if (services::LookUpOrLetGo(id) != services::ItemIdLookup::Taken)
        return;
    // Declared outside the attempt so that the object outlives it and can still be dropped
    // afterwards.
    std::shared_ptr<com::InventoryAddIn> inventory;
    const bool checkedOut = vb::RetryLoop(kReport, vb::AttemptLimit::OneTry, [&](vb::Attempt&) {
        // A failed check-out lets the object go before the report.
        inventory.reset();
        auto sibling = CreateSiblingWithSite<com::InventoryAddIn>("TolVek.clsMain");
        const auto& s = services::state();
        sibling->R_PATH(path_collection(s.paths));
        sibling->R_USER(user_collection(s.account));
        sibling->R_FLAG(flag_collection(s.flags));
        sibling->CheckOutInventory(id, services::CheckOutCode(), s.account.gUserName, s.account.gAccessLevel);
        // Reached only when the calls above did not throw.
        inventory = std::move(sibling);
    });
    if (!checkedOut)
        return;
    // Outside the attempt because the check-out is already done: an error here is skipped and not
    // reported as a failed check-out.
    vb::skip_on_error([&] { inventory->Drop(); });
}

}
