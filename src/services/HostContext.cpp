/*
 * Moves three groups of host values between ordered collections and fields of shared state. Each
 * group has one list of positions, and each position pairs a setter that converts an item with a
 * getter that wraps the field again. Storing and collecting walk the same list, so the order read
 * in is the order handed out.
 */
#include "services/HostContext.h"

#include <functional>
#include <vector>

#include "services/SharedState.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

namespace services {

namespace {

// One position of a record: how an item is stored, and how the field is
// handed on again.
struct Position {
    std::function<void(const vb::Variant&)> store;
    std::function<vb::Variant()> value;
};

Position text(std::string& field)
{
    // Both lambdas hold a reference, so the field must outlive the Position. The conversion comes
    // before the assignment: if it raises, the field keeps its old value.
    return { [&field](const vb::Variant& item) { field = vb::CStr(item); },
        [&field] { return vb::Variant(field); } };
}

Position byte(std::uint8_t& field)
{
    return { [&field](const vb::Variant& item) { field = vb::CByte(item); },
        [&field] { return vb::Variant::byte(field); } };
}

Position date(double& field)
{
    // The field is a plain double, so the getter goes through Variant::date to hand it on as a
    // date and not as a number.
    return { [&field](const vb::Variant& item) { field = vb::CDate(item); },
        [&field] { return vb::Variant::date(field); } };
}

std::vector<Position> path_positions()
{
    auto& p = state().paths;
    // The place in this list is the item number: gSitePath is item 8. A name inserted earlier
    // would shift the later ones in both directions.
    return { text(p.gPathItem1), text(p.gReminderPath), text(p.gMailPath), text(p.gLogPath),
        text(p.gUserDbPath), text(p.gSystemDbPath), text(p.gCompanyInfoPath), text(p.gSitePath) };
}

std::vector<Position> account_positions()
{
    auto& a = state().account;
    // Item 15 is the one date here; the other sixteen are text.
    return { text(a.gUserAccount), text(a.gUserName), text(a.gUserTitle), text(a.gUserClass),
        text(a.gUserItem5), text(a.gUserItem6), text(a.gUserItem7), text(a.gUserItem8),
        text(a.gUserItem9), text(a.gUserItem10), text(a.gUserItem11), text(a.gUserWorkPhone),
        text(a.gUserCellPhone), text(a.gAccessLevel), date(a.gUserItem15), text(a.gUserEMail),
        text(a.gAllowMultiInstance) };
}

std::vector<Position> flag_positions()
{
    auto& f = state().flags;
    // Items 5 to 7 are bytes, the rest text.
    return { text(f.gFlagItem1), text(f.gFlagItem2), text(f.gFlagItem3), text(f.gFlagItem4),
        byte(f.gRemindersDisabled), byte(f.gReadOnlyMayRemind), byte(f.gCalendarMode),
        text(f.gReminderDays), text(f.gFlagItem9), text(f.gDateFormat), text(f.gSiteName) };
}

void store(const std::shared_ptr<vb::Collection>& items, const std::vector<Position>& positions)
{
    // Without a collection the fields keep their values.
    if (!items)
        return;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Each item is guarded on its own, so a missing or unconvertible one leaves its field
        // unchanged and the next is still tried: five paths set items 1 to 5 and leave 6 to 8
        // alone. Collections count from 1, hence the added one.
        vb::skip_on_error([&] { positions[i].store(items->Item(static_cast<long>(i) + 1)); });
    }
}

std::shared_ptr<vb::Collection> collect(const std::vector<Position>& positions)
{
    // Items are added without keys, so their order alone identifies them, and store can read the
    // result back.
    auto items = std::make_shared<vb::Collection>();
    for (const auto& position : positions)
        items->Add(position.value());
    return items;
}

}

void StoreHostPaths(const std::shared_ptr<vb::Collection>& items) { store(items, path_positions()); }
void StoreAccountInfo(const std::shared_ptr<vb::Collection>& items) { store(items, account_positions()); }
void StoreHostFlags(const std::shared_ptr<vb::Collection>& items) { store(items, flag_positions()); }

std::shared_ptr<vb::Collection> HostPathsCollection() { return collect(path_positions()); }
std::shared_ptr<vb::Collection> AccountInfoCollection() { return collect(account_positions()); }
std::shared_ptr<vb::Collection> HostFlagsCollection() { return collect(flag_positions()); }

}
