#pragma once

#include <filesystem>
#include <string>

#include "platform/dao/Database.h"

namespace test_support {

// How many rows a query of a database file returns.
inline long rows_in(const std::filesystem::path& file, const std::string& sql)
{
    auto db = dao::OpenDatabase(file.string());
    auto rs = db.OpenRecordset(sql);
    long count = 0;
    for (; !rs.Eof(); rs.MoveNext())
        ++count;
    rs.Close();
    db.Close();
    return count;
}

}
