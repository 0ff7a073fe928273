#pragma once

#include <string>

namespace standins {

// The host's system database g_sdat.mdb: Keys (Key, Value) with the row
// "Retry_Count", and gSites (SiteID, SiteName) with the site.
void create_system_database(const std::string& folder, const std::string& retryCount,
    int siteId, const std::string& siteName);

// The host's user database g_udat.mdb: EMPS (empno, EmpName, EMail) with one
// account, and usites (empno, siteid, role) with its membership of the site.
void create_user_database(const std::string& folder, int empno, const std::string& name,
    const std::string& email, int siteId);

}
