#pragma once

// Which rows of the equipment file belong to one item: its own row of Equip,
// and the rows that name it by identifier (its children's ParentItem, its
// attachments, its template values).
//
// The file compares text without regard to case, as Jet does, so "where
// eID = ?" finds an item's rows under any spelling of its identifier: rows
// another program wrote in small letters, and those this program wrote
// upper-cased for an item another program stored with small letters outside
// ASCII ("é1", whose rows may be named "É1"). That holds while the item is
// the only one its identifier names letter case aside. An older file, or
// another program, can hold two ('abc' and 'ABC'): each of them then owns
// only the rows that name it exactly as it is stored, and a row under a
// third spelling belongs to neither.
//
//   const services::ItemRows item = services::ItemRows::Of(db, id);
//   const services::RowCondition rows = item.where("eID");
//   db.Execute("DELETE * FROM eAttach WHERE " + rows.sql, dao::dbFailOnError, rows.params);

#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/Constants.h"
#include "platform/dao/Recordset.h"

namespace dao {
class Database;
}

namespace services {

// A condition for a statement's WHERE, and the values its marks take.
struct RowCondition {
    std::string sql;
    dao::Params params;
};

class ItemRows {
public:
    ItemRows() = default;

    // The item `id` names among those stored alike but for letter case
    // (services::StoredItemIds): the one spelt exactly so; else, `id`
    // having no blanks around it, the one spelt so but for blanks, or else
    // the only one. Read in `db`: in the transaction of the statements that
    // use it, so that no copy can store a namesake meanwhile. An identifier
    // that names no item (none stored, several and none spelt so, or blanks
    // around it that none has) names the rows under it: exactly so, where
    // items alike but for letter case are stored.
    static ItemRows Of(dao::Database& db, std::string_view id);

    // The identifier exactly as stored.
    const std::string& stored() const { return m_stored; }

    // Whether another item is stored under an identifier that differs from
    // this one only in letter case (or blanks around it): the rows then
    // name this one exactly as stored.
    bool twinned() const { return m_twinned; }

    // The rows whose `column` (one of the program's own columns holding
    // item identifiers) names the item.
    RowCondition where(std::string_view column) const;

private:
    std::string m_stored;
    bool m_twinned = false;
    // The spellings the rows may name it by, each once as the file compares
    // text; only the stored one for a twinned item.
    std::vector<std::string> m_spellings;
};

// The own row of Equip of the item `id` names (ItemRows::Of): its `columns`,
// "*" or a list of the program's own column names. No row when no item has
// the identifier.
dao::Recordset OpenItemRecord(dao::Database& db, std::string_view columns, std::string_view id);

}
