#include "services/LoadedRow.h"

#include "platform/forms/Driver.h"

namespace services {

namespace {

// Every value of the rows with the key, in column order; several rows with
// one key (a damaged file) never count as the single row that was loaded.
std::vector<std::vector<vb::Variant>> rows_with_key(
    dao::Database& db, const std::string& table, const std::string& keyColumn, const std::string& key)
{
    std::vector<std::vector<vb::Variant>> rows;
    auto rs = db.OpenRecordset("SELECT * FROM " + table + " WHERE " + keyColumn + " = ?", { key });
    for (; !rs.Eof(); rs.MoveNext()) {
        const dao::Fields fields = rs.Fields();
        std::vector<vb::Variant> values;
        for (long i = 0; i < fields.Count(); ++i)
            values.push_back(fields(i).Value());
        rows.push_back(std::move(values));
    }
    rs.Close();
    return rows;
}

bool same_values(const std::vector<vb::Variant>& a, const std::vector<vb::Variant>& b)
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

}

LoadedRow LoadedRow::Read(dao::Database& db, std::string table, std::string keyColumn, std::string key)
{
    LoadedRow row;
    auto rows = rows_with_key(db, table, keyColumn, key);
    row.m_table = std::move(table);
    row.m_keyColumn = std::move(keyColumn);
    row.m_key = std::move(key);
    if (rows.size() == 1) {
        row.m_loaded = true;
        row.m_values = std::move(rows.front());
    }
    return row;
}

bool LoadedRow::StillStored(dao::Database& db) const
{
    if (!m_loaded)
        return false;
    const auto rows = rows_with_key(db, m_table, m_keyColumn, m_key);
    return rows.size() == 1 && same_values(rows.front(), m_values);
}

void ShowChangedElsewhere(const std::string& what)
{
    forms::MsgBox("This " + what
            + " was changed or deleted by another user since it was loaded. Nothing was saved. "
              "Reload it and make your changes again.",
        forms::vbExclamation | forms::vbOKOnly, "Changed by Another User");
}

}
