/*
 * Deletes, inserts and rewrites rows of Reports for the upgrade steps, binding values in the order
 * of their question marks. Several rows may share a title, and a delete or update by title then
 * reaches all of them. Nothing here opens a transaction or catches an error, so both are left to
 * the caller.
 */
#include "schema/ReportStatements.h"

#include <algorithm>
#include <string>

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "schema/BuiltInReports.h"

namespace schema::reports {

namespace {

vb::Variant text(std::string_view value) { return std::string(value); }

}

void deleteAll(dao::Database& db)
{
    db.Execute("Delete * from Reports");
}

void deleteByTitle(dao::Database& db, std::string_view title)
{
    db.Execute("Delete * from Reports where RepTitle = ?", 0, { text(title) });
}

void insert(dao::Database& db, std::string_view title, std::string_view sql, std::string_view minAccess)
{
    db.Execute("Insert into Reports (RepTitle, RepSQL, MinAccess) values (?,?,?)", 0,
        { text(title), text(sql), text(minAccess) });
}

void rewrite(dao::Database& db, std::string_view title, std::string_view sql)
{
    // The text is bound before the title because Set stands before where.
    db.Execute("Update Reports Set RepSQL = ? where RepTitle = ?", 0, { text(sql), text(title) });
}

void rewriteUnchanged(dao::Database& db, std::string_view title, std::span<const std::string_view> builtInTexts,
    std::string_view sql)
{
    // The database compares texts without regard to case, so the choice of
    // rows is made here.
    dao::Recordset rs = db.OpenRecordset("Select RepSQL from Reports where RepTitle = ?", { text(title) });
    // With two rows of one title, one edited by a user, only the other is rewritten.
    for (; !rs.Eof(); rs.MoveNext()) {
        const vb::Variant stored = rs["RepSQL"];
        // A Null text is passed over here, before it is read as a string.
        if (!stored.is_string()
            || std::find(builtInTexts.begin(), builtInTexts.end(), stored.text()) == builtInTexts.end())
            continue;
        rs.Edit();
        rs.Fields("RepSQL").SetValue(text(sql));
        rs.Update();
    }
    rs.Close();
}

void renameWarrantyReport(dao::Database& db)
{
    db.Execute("Update Reports Set RepTitle = ? where RepTitle = ?", 0,
        { text(kWarrantyTitle), text(kOldWarrantyTitle) });
}

}
