/*
 * Creates the host's two databases, each in the same steps: make the file with its tables, open
 * it, insert the first rows, close it. The two are tied only by the site number, which the caller
 * must pass alike to both for the account's membership to match a site.
 */
#include "stand-ins/hostlib/HostDatabases.h"

#include "platform/dao/Database.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"
#include "stand-ins/hostlib/StandInFiles.h"

namespace standins {

void create_system_database(const std::string& folder, const std::string& retryCount,
    int siteId, const std::string& siteName)
{
    const std::string path = vb::resolve_path(vb::join_stored_path(folder, "g_sdat.mdb"));
    create_database(path,
        { { "Keys", { { "Key", dao::dbText, 50 }, { "Value", dao::dbText, 255 } } },
            { "gSites", { { "SiteID", dao::dbLong }, { "SiteName", dao::dbText, 100 } } } });
    auto db = dao::OpenDatabase(path);
    // Key and Value are bracketed because they can clash with SQL keywords. The count is stored as
    // text, as the Value column is.
    db.Execute("INSERT INTO Keys ([Key], [Value]) VALUES (?, ?)", dao::dbFailOnError, { "Retry_Count", retryCount });
    db.Execute("INSERT INTO gSites (SiteID, SiteName) VALUES (?, ?)", dao::dbFailOnError, { siteId, siteName });
    db.Close();
}

void create_user_database(const std::string& folder, int empno, const std::string& name,
    const std::string& email, int siteId)
{
    const std::string path = vb::resolve_path(vb::join_stored_path(folder, "g_udat.mdb"));
    create_database(path,
        { { "EMPS", { { "empno", dao::dbLong }, { "EmpName", dao::dbText, 100 }, { "EMail", dao::dbText, 100 } } },
            { "usites", { { "empno", dao::dbLong }, { "siteid", dao::dbLong }, { "role", dao::dbLong } } } });
    auto db = dao::OpenDatabase(path);
    // Values are bound, not pasted into the statement, so a name such as O'Brien needs no
    // escaping.
    db.Execute("INSERT INTO EMPS (empno, EmpName, EMail) VALUES (?, ?, ?)", dao::dbFailOnError, { empno, name, email });
    // The membership row finds its account through empno, so both inserts must use the same
    // number.
    db.Execute("INSERT INTO usites (empno, siteid, role) VALUES (?, ?, ?)", dao::dbFailOnError, { empno, siteId, 1 });
    db.Close();
}

}
