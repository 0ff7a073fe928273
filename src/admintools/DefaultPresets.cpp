/*
 * Fills, loads, checks and stores the thirteen presets of the defaults window. Position ties
 * everything together: kColumns, PresetLists and the numbers in kSources must agree, so a new or
 * moved preset has to change in all of them. LoadDefaultParameters keeps the row it read in
 * loaded_presets, and the save's checks compare against that copy. A save asks
 * DefaultPresetsLoaded first, then within its attempt DefaultPresetsAsLoaded and RemovedPresets,
 * and calls StoreDefaultPresets last.
 */
#include "admintools/DefaultPresets.h"

#include <optional>
#include <string>
#include <vector>

#include "admintools/frmDefaults.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "services/Databases.h"
#include "services/LoadedRow.h"
#include "services/PickedEntry.h"

namespace admintools {

namespace {

const vb::FailureReport kFillFailed { "KD331", "Retrieval Error", "Could not retrieve data from database." };
const vb::FailureReport kLoadFailed { "KD332", "Retrieval Error", "Could not retrieve data from database." };

// The Defaults columns, in the order of the preset lists.
constexpr const char* kColumns[] = { "dClass", "dOpSt", "dBld", "dFlr", "dLine", "dState", "dCty", "dDUOM",
    "dWUOM", "dCst", "dCurr", "dDepPer", "dDepFreq" };
// Position of dDepPer, which has no lookup table and so appears in neither kSources nor
// kFrequencies.
constexpr int kPercentList = 11;

// A lookup list and the preset lists (by position) its values go into.
struct LookupSource {
    services::LookupList list;
    std::vector<int> lists;
};

// In the order they are read; the percentages come between Curr and Dep.
const LookupSource kSources[] = {
    { services::LookupList::Category, { 0 } },
    { services::LookupList::OperatingStatus, { 1 } },
    { services::LookupList::Building, { 2 } },
    { services::LookupList::Floor, { 3 } },
    { services::LookupList::Line, { 4 } },
    { services::LookupList::State, { 5 } },
    { services::LookupList::Country, { 6 } },
    { services::LookupList::Unit, { 7, 8 } },
    { services::LookupList::CostCenter, { 9 } },
    { services::LookupList::Currency, { 10 } },
};
// Kept apart from kSources because it is read after the percentages; code that walks all lookup
// lists must add it separately.
const LookupSource kFrequencies { services::LookupList::DepreciationPeriod, { 12 } };

void read_source(dao::Database& db, const LookupSource& source, std::array<forms::ComboBox*, 13>& lists)
{
    const services::LookupTable& table = services::lookup_table(source.list);
    dao::Recordset rs = db.OpenRecordset(std::string("Select * from ") + table.table);
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string entry = services::ShownLookupValue(source.list, vb::text_of(rs[table.column]));
        // One read can feed several lists: each unit goes into 7 and 8, for dDUOM and dWUOM.
        for (int list : source.lists)
            lists[list]->add_item(entry);
    }
    rs.Close();
}

// The Defaults row as the window last loaded it; nothing after a failed
// load, so the save then writes nothing.
services::LoadedRow& loaded_presets()
{
    // One copy for the whole program, shared by the load, the lookup checks and the save.
    static services::LoadedRow loaded;
    return loaded;
}

std::string column_list()
{
    std::string columns;
    for (const char* column : kColumns)
        columns += (columns.empty() ? "" : ", ") + std::string(column);
    return columns;
}

void add_percentages(forms::ComboBox& list)
{
    for (int percent = 0; percent <= 100; ++percent)
        list.add_item(std::to_string(percent) + "%");
}

}

std::array<forms::ComboBox*, 13> PresetLists(frmDefaults& w)
{
    // The order follows the columns, not the box numbers: Combo3 and Combo4 stand at 5 and 6, for
    // dState and dCty.
    return { &w.Combo5, &w.Combo6, &w.Combo7, &w.Combo8, &w.Combo9, &w.Combo3, &w.Combo4, &w.Combo10, &w.Combo11,
        &w.Combo12, &w.Combo13, &w.Combo14, &w.Combo15 };
}

void FillDefaultsCombos(frmDefaults& w)
{
    auto lists = PresetLists(w);
    vb::RetryLoop(kFillFailed, [&](vb::Attempt& attempt) {
        for (forms::ComboBox* list : lists) {
            list->clear();
            list->add_item(" ");
        }
        dao::Database db = services::OpenEquipmentDb(attempt);
        for (const LookupSource& source : kSources)
            read_source(db, source, lists);
        add_percentages(*lists[kPercentList]);
        read_source(db, kFrequencies, lists);
    });
}

void LoadDefaultParameters(frmDefaults& w)
{
    std::vector<std::optional<std::string>> stored;
    services::LoadedRow loaded;
    // Forgotten before the read, so that a failed load cannot leave an older row for the save to
    // compare with.
    loaded_presets() = {};
    const bool read = vb::RetryLoop(kLoadFailed, [&](vb::Attempt& attempt) {
        // Without this a retry would append a second set of values, and the fourteenth would index
        // past the thirteen lists.
        stored.clear();
        dao::Database db = services::OpenEquipmentDb(attempt);
        // Holds the two reads below together, so the row kept for comparison and the values shown
        // come from the same state.
        dao::ReadTransaction one_read(db);
        loaded = services::LoadedRow::ReadTable(db, "Defaults", column_list());
        dao::Recordset rs = db.OpenRecordset("Select * from Defaults");
        // A missing row still ends the attempt as completed; `stored` stays empty and no list is
        // touched.
        if (rs.Eof())
            return;
        // A column that cannot be read is passed over, like a value no entry matches.
        for (const char* column : kColumns) {
            std::optional<std::string> value;
            // A failed read still pushes an empty optional below, which keeps the later values at
            // their own positions. A stored " Pumps " is looked for as "PUMPS".
            vb::skip_on_error([&] { value = vb::UCase(vb::Trim(vb::text_of(rs[column]))); });
            stored.push_back(value);
        }
        rs.Close();
    });
    if (!read)
        return;
    loaded_presets() = loaded;
    auto lists = PresetLists(w);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // The empty value means no preset, even where a lookup table holds an empty entry.
        if (stored[i] && !stored[i]->empty())
            vb::skip_on_error([&] { lists[i]->set_text(*stored[i], forms::FireEvents::Yes); });
    }
}

bool DefaultPresetsLoaded() { return loaded_presets().loaded(); }

bool DefaultPresetsAsLoaded(dao::Database& db) { return loaded_presets().StillStored(db); }

namespace {

// A value chosen from the list that the loaded row did not already hold:
// the one a save must find still listed.
std::optional<std::string> newly_picked(const forms::ComboBox& list, const char* column)
{
    // With PUMPS loaded in dClass, keeping PUMPS returns nothing, while choosing VALVES returns
    // VALVES. A preset kept unchanged can thus be saved even after its value left the lookup list.
    const std::string value = services::PickedEntry(list);
    if (value.empty() || HeldPreset(column, value))
        return std::nullopt;
    return value;
}

}

std::vector<services::RemovedLookup> RemovedPresets(dao::Database& db, frmDefaults& w)
{
    std::vector<services::RemovedLookup> removed;
    for (const PresetBox& preset : PresetLookupBoxes(w)) {
        const auto picked = newly_picked(*preset.box.box, preset.column);
        if (picked && !services::LookupValueIsStored(db, preset.box.list, *picked))
            removed.push_back({ preset.box.list, vb::Trim(preset.box.box->text()) });
    }
    return removed;
}

std::vector<PresetBox> PresetLookupBoxes(frmDefaults& w)
{
    const auto lists = PresetLists(w);
    std::vector<PresetBox> boxes;
    // The " " is the blank entry that FillDefaultsCombos puts first in each list. The result has
    // twelve boxes: eleven from kSources, as Unit gives two, and one from kFrequencies.
    const auto add = [&](const LookupSource& source) {
        for (int list : source.lists)
            boxes.push_back({ { lists[list], source.list, " " }, kColumns[list] });
    };
    for (const LookupSource& source : kSources)
        add(source);
    add(kFrequencies);
    return boxes;
}

bool HeldPreset(const char* column, const std::string& value)
{
    return services::RowHolds(loaded_presets(), column, value);
}

void StoreDefaultPresets(dao::Database& db, frmDefaults& w)
{
    auto lists = PresetLists(w);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // Column names cannot be bound and come from the constants; only the text is bound. A
        // blank choice is stored as " ", which the next load trims to empty and takes as no
        // preset.
        db.Execute(std::string("Update Defaults Set ") + kColumns[i] + " = ?", dao::dbFailOnError,
            { lists[i]->text() });
        // An update that matches no row is no error to the database, so the count is checked and
        // the raise makes the caller's attempt fail.
        if (db.RecordsAffected() == 0)
            vb::raise(3021, "No current record: the Defaults row is missing, so the presets were not stored.",
                "DAO.Database");
    }
}

}
