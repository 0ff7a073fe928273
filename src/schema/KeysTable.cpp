/*
 * Reads and writes Keys, where options and step markers share the same two columns, so a step's
 * name must not double as an option's key.
 */
#include "schema/KeysTable.h"

#include <string>

#include "platform/dao/Database.h"
#include "schema/StepRunner.h"

namespace schema {

void insertKey(dao::Database& db, std::string_view key, std::string_view val)
{
    db.Execute("Insert into Keys(Key,Val) values (?,?)", 0,
        { std::string(key), std::string(val) });
}

void insertMarker(dao::Database& db, std::string_view step)
{
    insertKey(db, step, "YES");
}

bool hasMarker(dao::Database& db, std::string_view step)
{
    // Without a Keys table this raises rather than returning false; CheckVersions relies on that
    // to run the first step.
    dao::Recordset rs = db.OpenRecordset("SELECT * from Keys where Key = ?", { std::string(step) });
    const bool found = !rs.Eof();
    rs.Close();
    return found;
}

void seedOptions(SkippingStatements& statements, std::span<const options::OptionRow> rows)
{
    for (const auto& row : rows)
        statements.run([&] { insertKey(statements.db(), row.key, row.val); });
}

}
