/*
 * Tells whether a lookup value is in use by binding it into a SELECT cut to one row and testing
 * for that row.
 */
#include "lookups/ItemsInUse.h"

#include "lookups/BoundStatement.h"
#include "platform/dao/Database.h"
#include "platform/vb/Strings.h"

namespace lookups {

bool ItemsUseValue(dao::Database& db, std::string_view inUseSql, const std::string& value)
{
    const detail::BoundStatement test = detail::bind_value(detail::first_row_only(inUseSql), vb::Trim(value));
    dao::Recordset rs = db.OpenRecordset(test.sql, test.params);
    const bool used = !rs.Eof();
    rs.Close();
    return used;
}

}
