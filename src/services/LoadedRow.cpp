/*
 * Keeps the rows a query gave together with the table, columns and condition that found them, so
 * the same query can be run again later and its answer compared with the first. The reads by key,
 * by item and of a whole table differ only in the condition they set before stored_rows builds the
 * SELECT; the single-row reads then narrow a set with single(). StillStored repeats the query for
 * the save callback to act on. The SaveOverLoaded overloads build on one another: the first runs
 * the callback in the retry loop, the others add the message boxes.
 */
#include "services/LoadedRow.h"

#include "platform/forms/Driver.h"
#include "platform/vb/Strings.h"

#include <algorithm>

namespace services {

namespace {

using Row = std::vector<vb::Variant>;

// Two Nulls match here, and a Null never matches a value. Types are compared before values, so a
// number and a text that look alike count as a change.
bool same_values(const Row& a, const Row& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].is_null() != b[i].is_null())
            return false;
        if (!a[i].is_null() && (a[i].type() != b[i].type() || !(a[i] == b[i])))
            return false;
    }
    return true;
}

// The same rows in any order, a repeated row counted as often as it occurs.
bool same_rows(const std::vector<Row>& loaded, std::vector<Row> stored)
{
    if (loaded.size() != stored.size())
        return false;
    for (const Row& row : loaded) {
        const auto match = std::ranges::find_if(stored, [&](const Row& s) { return same_values(row, s); });
        if (match == stored.end())
            return false;
        // A stored row can answer for one loaded row only. Loaded A, A against stored A, B: the
        // first A takes the stored A, the second finds no match, and the sets differ although
        // their sizes agree.
        stored.erase(match);
    }
    return true;
}

}

std::vector<LoadedRow::Row> LoadedRow::stored_rows(dao::Database& db, std::vector<std::string>* names) const
{
    std::vector<Row> rows;
    // An empty condition means the whole table, so the query then carries neither a WHERE nor
    // parameters.
    const bool whole = m_where.sql.empty();
    const std::string select = "SELECT " + m_columns + " FROM " + m_table;
    auto rs = whole ? db.OpenRecordset(select) : db.OpenRecordset(select + " WHERE " + m_where.sql, m_where.params);
    // Names are taken from the first row before the loop moves on. With no row they stay empty,
    // and column_value then finds no column.
    if (names && !rs.Eof()) {
        const dao::Fields fields = rs.Fields();
        for (long i = 0; i < fields.Count(); ++i)
            names->push_back(fields(i).Name());
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        const dao::Fields fields = rs.Fields();
        Row values;
        for (long i = 0; i < fields.Count(); ++i)
            values.push_back(fields(i).Value());
        rows.push_back(std::move(values));
    }
    rs.Close();
    return rows;
}

// Several rows with one key (a damaged file) never count as the single row
// that was loaded.
LoadedRow LoadedRow::single(LoadedRow rows)
{
    // Zero rows and two rows end alike: not loaded and no rows kept. key() still answers the key
    // that was asked for.
    rows.m_loaded = rows.m_rows.size() == 1;
    if (!rows.m_loaded)
        rows.m_rows.clear();
    return rows;
}

LoadedRow LoadedRow::Read(dao::Database& db, std::string table, std::string keyColumn, std::string key)
{
    return single(ReadSet(db, std::move(table), std::move(keyColumn), std::move(key)));
}

LoadedRow LoadedRow::ReadSet(dao::Database& db, std::string table, std::string keyColumn, std::string key)
{
    // The condition takes its own copy of the key, so it must be built before the key is moved on.
    RowCondition where { keyColumn + " = ?", { key } };
    return read_set(db, std::move(table), std::move(where), std::move(key));
}

LoadedRow LoadedRow::ReadOfItem(dao::Database& db, std::string table, std::string_view column, const ItemRows& item)
{
    return single(ReadSetOfItem(db, std::move(table), column, item));
}

LoadedRow LoadedRow::ReadSetOfItem(
    dao::Database& db, std::string table, std::string_view column, const ItemRows& item)
{
    return read_set(db, std::move(table), item.where(column), item.stored());
}

LoadedRow LoadedRow::read_set(dao::Database& db, std::string table, RowCondition where, std::string key)
{
    LoadedRow set;
    set.m_table = std::move(table);
    set.m_where = std::move(where);
    set.m_key = std::move(key);
    // stored_rows builds its query from the members, so table and condition must be set before
    // this call.
    set.m_rows = set.stored_rows(db, &set.m_names);
    set.m_loaded = true;
    return set;
}

LoadedRow LoadedRow::ReadTable(dao::Database& db, std::string table, std::string columns)
{
    LoadedRow set;
    set.m_table = std::move(table);
    // m_where stays empty, which makes this and every later StillStored read the whole table, with
    // the same columns.
    set.m_columns = std::move(columns);
    set.m_rows = set.stored_rows(db, &set.m_names);
    set.m_loaded = true;
    return set;
}

vb::Variant LoadedRow::column_value(const Row& row, const std::string& column) const
{
    for (std::size_t i = 0; i < m_names.size() && i < row.size(); ++i)
        if (vb::UCase(m_names[i]) == vb::UCase(column))
            return row[i];
    return vb::Variant::null();
}

vb::Variant LoadedRow::value(const std::string& column) const
{
    // A set of two or more rows answers Null here; first_value is the one that accepts several.
    if (!m_loaded || m_rows.size() != 1)
        return vb::Variant::null();
    return column_value(m_rows.front(), column);
}

std::optional<vb::Variant> LoadedRow::first_value(const std::string& column) const
{
    // Nothing means there was no row; a row whose column is Null, or lacks the column, gives a
    // Null variant instead.
    if (!m_loaded || m_rows.empty())
        return std::nullopt;
    return column_value(m_rows.front(), column);
}

bool LoadedRow::StillStored(dao::Database& db) const
{
    if (!m_loaded)
        return false;
    return same_rows(m_rows, stored_rows(db));
}

SaveOutcome SaveOverLoaded(const vb::FailureReport& report, const std::function<bool(vb::Attempt&)>& save)
{
    bool asLoaded = true;
    // Each attempt overwrites asLoaded, so the answer of the last one counts once the loop
    // succeeds.
    if (!vb::RetryLoop(report, [&](vb::Attempt& attempt) { asLoaded = save(attempt); }))
        return SaveOutcome::Failed;
    return asLoaded ? SaveOutcome::Stored : SaveOutcome::ChangedElsewhere;
}

bool SaveOverLoaded(
    const vb::FailureReport& report, const std::string& what, const std::function<bool(vb::Attempt&)>& save)
{
    const SaveOutcome outcome = SaveOverLoaded(report, save);
    if (outcome == SaveOutcome::ChangedElsewhere)
        ShowChangedElsewhere(what);
    return outcome == SaveOutcome::Stored;
}

bool SaveOverLoaded(const vb::FailureReport& report, const std::string& what, const LoadedRow& loaded,
    const std::function<bool(vb::Attempt&)>& save)
{
    // When the load failed, the && keeps `save` from running at all. The rows themselves are not
    // compared here: `save` has to call StillStored in its transaction.
    return SavableAsLoaded(loaded.loaded(), what) && SaveOverLoaded(report, what, save);
}

bool SavableAsLoaded(bool loaded, const std::string& what)
{
    if (!loaded)
        ShowNotLoaded(what);
    return loaded;
}

void TellIfNotLoaded(bool loaded, const std::string& what)
{
    if (loaded)
        return;
    forms::MsgBox("This " + what
            + " could not be loaded. The window does not show what is stored, and nothing can be saved from it.",
        forms::vbExclamation | forms::vbOKOnly, "Not Loaded");
}

void ShowChangedElsewhere(const std::string& what)
{
    forms::MsgBox("This " + what
            + " was changed or deleted by another user since it was loaded. Nothing was saved. "
              "Reload it and make your changes again.",
        forms::vbExclamation | forms::vbOKOnly, "Changed by Another User");
}

void ShowNotLoaded(const std::string& what)
{
    forms::MsgBox("This " + what + " could not be loaded. Nothing was saved. Close the window and open it again.",
        forms::vbExclamation | forms::vbOKOnly, "Not Loaded");
}

}
