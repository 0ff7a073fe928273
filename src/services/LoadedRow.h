#pragma once

// Two copies of the program may run on one site. A window that lets a user
// change or remove stored rows keeps them as it loaded them: one row (an
// item, a settings record) or a set of rows (an item's template values, its
// attachment list, a whole list table). The save, delete or rename checks
// inside its own transaction that what is stored is still that, so it never
// writes over a change it has not seen nor brings back a row another copy
// removed.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Variant.h"
#include "services/ItemRows.h"

namespace services {

class LoadedRow {
public:
    LoadedRow() = default;

    // The row of `table` whose `keyColumn` equals `key`, as stored now; a
    // LoadedRow that holds nothing when no row or several rows have the key.
    // The table and column names are the program's own, never a user's text.
    static LoadedRow Read(dao::Database& db, std::string table, std::string keyColumn, std::string key);

    // Every row of `table` whose `keyColumn` equals `key`, in any order; no
    // row at all is a set too, and stays loaded.
    static LoadedRow ReadSet(dao::Database& db, std::string table, std::string keyColumn, std::string key);

    // The same for the rows of `table` whose `column` names an item
    // (services/ItemRows.h): its own row of Equip, or its rows of a table
    // keyed by its identifier. key() is the identifier as stored.
    static LoadedRow ReadOfItem(dao::Database& db, std::string table, std::string_view column, const ItemRows& item);
    static LoadedRow ReadSetOfItem(
        dao::Database& db, std::string table, std::string_view column, const ItemRows& item);

    // Every row of `table`: a settings record or a whole list; `columns`
    // (a list of the program's own column names) narrows it to the values a
    // save writes, so a change to the record's other values never counts.
    static LoadedRow ReadTable(dao::Database& db, std::string table, std::string columns = "*");

    bool loaded() const { return m_loaded; }
    const std::string& key() const { return m_key; }

    // A value of the single loaded row, by column name in any case; Null
    // when nothing was loaded or no column has the name.
    vb::Variant value(const std::string& column) const;

    // The value of `column` in the first loaded row, as a read of that one
    // value would give it; nothing when no row was loaded.
    std::optional<vb::Variant> first_value(const std::string& column) const;

    // Whether the stored rows are still the loaded ones, value for value;
    // false when one is gone or added, or nothing was loaded. Run it in the
    // writing transaction, so nothing can change between the check and the
    // write.
    bool StillStored(dao::Database& db) const;

private:
    using Row = std::vector<vb::Variant>;
    std::vector<Row> stored_rows(dao::Database& db, std::vector<std::string>* names = nullptr) const;
    vb::Variant column_value(const Row& row, const std::string& column) const;

    static LoadedRow read_set(dao::Database& db, std::string table, RowCondition where, std::string key);
    static LoadedRow single(LoadedRow rows);

    bool m_loaded { false };
    std::string m_table;
    std::string m_columns { "*" };
    RowCondition m_where; // empty: the whole table
    std::string m_key;
    std::vector<Row> m_rows;
    std::vector<std::string> m_names; // the columns of the rows, in order
};

// The box that tells a user their save, delete or rename wrote nothing
// because another user changed or deleted the record since it was loaded.
void ShowChangedElsewhere(const std::string& what);

// The box that tells a user their save wrote nothing because what it would
// replace could not be loaded: with nothing loaded there is nothing to check
// the stored rows against, and no sign that another user changed them.
void ShowNotLoaded(const std::string& what);

// Whether a save over what its window loaded may go on: not when that load
// failed, and the user is then told with ShowNotLoaded(`what`).
bool SavableAsLoaded(bool loaded, const std::string& what);

// What a window says as it opens when what it shows could not be loaded
// (and nothing has said so yet): its empty or default values are not the
// stored ones, and it cannot save them. Nothing when `loaded`.
void TellIfNotLoaded(bool loaded, const std::string& what);

// What a save over loaded rows came to: Failed once the retry loop gave up
// (and reported it).
enum class SaveOutcome { Stored, Failed, ChangedElsewhere };

// Runs `save` in the retry loop of `report`. `save` first checks, inside
// its transaction, that what it replaces is still as loaded, and returns
// false without writing when it is not.
SaveOutcome SaveOverLoaded(const vb::FailureReport& report, const std::function<bool(vb::Attempt&)>& save);

// The same, telling the user with ShowChangedElsewhere(`what`) when another
// copy's change refused it; true only when the save was stored.
bool SaveOverLoaded(
    const vb::FailureReport& report, const std::string& what, const std::function<bool(vb::Attempt&)>& save);

// The same for a save over `loaded`: when its load failed, nothing is tried
// and the user is told with ShowNotLoaded(`what`).
bool SaveOverLoaded(const vb::FailureReport& report, const std::string& what, const LoadedRow& loaded,
    const std::function<bool(vb::Attempt&)>& save);

}
