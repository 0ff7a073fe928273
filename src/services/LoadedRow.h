#pragma once

// Two copies of the program may run on one site. A window that lets a user
// change or remove a stored row keeps the row as it loaded it; the save,
// delete or rename checks inside its own transaction that the stored row is
// still that one, so it never writes over a change it has not seen nor
// brings back a row another copy removed.

#include <string>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/vb/Variant.h"

namespace services {

class LoadedRow {
public:
    LoadedRow() = default;

    // The row of `table` whose `keyColumn` equals `key`, as stored now; a
    // LoadedRow that holds nothing when no row has the key. The table and
    // column names are the program's own, never a user's text.
    static LoadedRow Read(dao::Database& db, std::string table, std::string keyColumn, std::string key);

    bool loaded() const { return m_loaded; }
    const std::string& key() const { return m_key; }

    // Whether the stored row still has every value it had when loaded; false
    // when it is gone or nothing was loaded. Run it in the writing
    // transaction, so nothing can change between the check and the write.
    bool StillStored(dao::Database& db) const;

private:
    bool m_loaded { false };
    std::string m_table;
    std::string m_keyColumn;
    std::string m_key;
    std::vector<vb::Variant> m_values;
};

// The box that tells a user their save, delete or rename wrote nothing
// because another user changed or deleted the record since it was loaded.
void ShowChangedElsewhere(const std::string& what);

}
