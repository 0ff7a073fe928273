#include "schema/ReportStatements.h"

#include <string>

#include "platform/dao/Database.h"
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
    db.Execute("Update Reports Set RepSQL = ? where RepTitle = ?", 0, { text(sql), text(title) });
}

void renameWarrantyReport(dao::Database& db)
{
    db.Execute("Update Reports Set RepTitle = ? where RepTitle = ?", 0,
        { text(kWarrantyTitle), text(kOldWarrantyTitle) });
}

}
