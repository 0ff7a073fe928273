#include "items/LoadSelectedItem.h"

#include "services/Databases.h"
#include "services/ItemRegistry.h"
#include "services/ItemRows.h"
#include "services/SiteSecrets.h"
#include "items/EquipRecord.h"
#include "items/ItemEditState.h"
#include "items/ListingEntry.h"
#include "items/LoadWarnings.h"
#include "items/OpStates.h"
#include "items/ShowValue.h"
#include "mainwindow/layout/DetailModes.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

#include <algorithm>
#include <optional>

namespace items {

namespace {

using mainwindow::frmMain;

const vb::FailureReport kLoadReport { "KD120", "Retrieval Error", "Could not retrieve data from database." };

// A row that is gone (removed since the listing was built) reads as a row
// of empty values.
std::string stored_value(const dao::Recordset& rs, const char* column)
{
    return rs.Eof() ? std::string() : vb::text_of(rs[column]);
}

// What blanking the detail fields leaves alone: the category list has no
// blank entry, and the last-update stamp lies outside the pane.
void blank_details(frmMain& f)
{
    vb::skip_on_error([] { mainwindow::ClearDetails(); });
    vb::skip_on_error([&] { ColorOpStatus(f.Combo3); }); // the emptied status names no class
    vb::skip_on_error([&] { f.Combo2.set_list_index(-1, forms::FireEvents::Yes); });
    vb::skip_on_error([&] { f.Label29.set_caption(""); });
    vb::skip_on_error([&] { f.Label42.set_caption(""); });
}

void fill_details(frmMain& f, const dao::Recordset& rs)
{
    blank_details(f);
    auto columns = equip_columns(f);
    std::ranges::sort(columns, {}, &EquipColumn::loadStep);
    for (const EquipColumn& column : columns) {
        std::string value;
        if (vb::skip_on_error([&] { value = stored_value(rs, column.name); }))
            detail::show_value(column, value);
    }
}

// Whether the item has attachments; nullopt when that could not be read.
std::optional<bool> has_attachments(dao::Database& db, const services::ItemRows& item)
{
    std::optional<bool> attached;
    vb::skip_on_error([&] {
        const services::RowCondition rows = item.where("eid");
        auto rs = db.OpenRecordset("SELECT * FROM eAttach where " + rows.sql, rows.params);
        attached = !rs.Eof();
        rs.Close();
    });
    return attached;
}

void show_attachments(frmMain& f, std::optional<bool> attached)
{
    if (attached)
        vb::skip_on_error([&] { f.Command12.set_picture(*attached ? f.Command50.picture() : f.Command45.picture()); });
    vb::skip_on_error([&] { f.Command12.refresh(); });
}

}

ItemLoad LoadSelectedItem()
{
    frmMain& f = mainwindow::main_window();
    // With no entry selected nothing is loaded and no field changes. The
    // data file is not even opened: a start without it, whose listing is
    // empty, has nothing to report here.
    LoadOfItemBegins();
    const std::string entry = f.List1.text();
    if (vb::Trim(entry).empty())
        return ItemLoad::NoEntry;
    const std::string listed = vb::Trim(detail::identifier_of_entry(entry));
    const std::string id = vb::UCase(detail::identifier_of_entry(entry));
    services::LoadedRow loaded;
    bool gone = false;
    const bool read = vb::RetryLoop(kLoadReport, [&](vb::Attempt& attempt) {
        auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Reads);
        // The row kept for the save's check and the values shown come from
        // one read, so another copy deleting or changing the item between
        // them cannot leave blank or other fields passing for the loaded row.
        // It takes no write lock, and it ends before the values are shown,
        // since showing them may ask the user (a manufacturer gone, an
        // ambiguous image path) and the file must not be held meanwhile.
        db.BeginReadTrans();
        // The item the entry lists, under the identifier as it is stored
        // (another program may have stored "é1", which the file's index
        // holds apart from "É1", or 'abc' beside 'ABC'): the commands that
        // change it name it so.
        const services::ItemRows item = services::ItemRows::Of(db, listed);
        loaded = services::LoadedRow::ReadOfItem(db, "Equip", "e_id", item);
        const services::RowCondition row = item.where("e_id");
        const auto rs = db.OpenRecordset("SELECT * FROM Equip where " + row.sql, row.params);
        gone = rs.Eof();
        const std::optional<bool> attached = has_attachments(db, item);
        db.CommitTrans();
        // From here on a failing step is skipped: the item shows what could
        // be read, and the attempt is not repeated.
        fill_details(f, rs);
        show_attachments(f, attached);
    });
    // What the form shows is the item loaded now, or no item at all: values
    // left from before (an unsaved new item's) never pass for stored ones.
    edit_state().gLoadedItem = read && !gone ? loaded : services::LoadedRow {};
    if (!read)
        blank_details(f);
    if (read && gone)
        services::LetGoOfDeletedItem(id);
    return read && !gone ? ItemLoad::Loaded : ItemLoad::NotLoaded;
}

std::string GetItemDescription(const std::string& identifier)
{
    std::string description;
    vb::skip_on_error([&] {
        auto db = services::OpenEquipmentDb();
        auto rs = services::OpenItemRecord(db, "e_Desc", vb::Trim(identifier));
        if (!rs.Eof())
            description = vb::Trim(vb::text_of(rs["e_Desc"]));
        rs.Close();
        db.Close();
    });
    return description;
}

}
