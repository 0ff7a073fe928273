/*
 * Reads account names from the user database in one pass, with the site path deciding whether the
 * query is joined to the site memberships.
 */
#include "alerts/HostAccounts.h"

#include "services/Databases.h"
#include "services/SharedState.h"
#include "platform/dao/Database.h"
#include "platform/vb/Strings.h"

namespace alerts {

std::vector<std::string> HostAccountNames(vb::Attempt& attempt)
{
    const auto& s = services::state();
    // Nothing is caught here: a failure goes out to the caller's attempt, so a partly read list is
    // never returned.
    auto db = services::OpenDbForAttempt(attempt, services::DbPathIn(s.paths.gUserDbPath, "g_udat.mdb"));
    dao::Recordset rs;
    if (vb::Trim(s.paths.gSitePath).empty())
        rs = db.OpenRecordset("SELECT empName from EMPS");
    else
        rs = db.OpenRecordset("SELECT empName from EMPS, usites where emps.empno = usites.empno and "
                              "usites.siteid = ? and usites.role <> -1",
            { s.flags.gSiteId });
    std::vector<std::string> names;
    while (!rs.Eof()) {
        names.push_back(vb::Trim(vb::text_of(rs["EmpName"])));
        rs.MoveNext();
    }
    rs.Close();
    return names;
}

}
