/*
 * Holds the one shared record that the options load fills and the save compares against, and lists
 * the columns and keys involved.
 */
#include "settings/LoadedAdminOptions.h"

#include "settings/AdminFlags.h"

namespace settings {

LoadedAdminOptions& loaded_admin_options()
{
    static LoadedAdminOptions loaded;
    return loaded;
}

std::string AdminFlagColumns()
{
    std::string columns;
    // The separator goes before each name but the first, so the query gets no stray comma.
    for (const AdminFlag& flag : kAdminFlags)
        columns += (columns.empty() ? "" : ", ") + std::string(flag.column);
    return columns;
}

const std::vector<std::string>& AdminOptionKeys()
{
    static const std::vector<std::string> keys { "MISSMSG", "CNFBYP", "FRMAUTO" };
    return keys;
}

}
