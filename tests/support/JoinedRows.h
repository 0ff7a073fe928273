#pragma once

#include <string>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/vb/Variant.h"

namespace test_support {

// The rows a query of a database file returns, each row's values joined by
// "|", in the order the query gives them.
inline std::vector<std::string> joined_rows(const std::string& file, const std::string& sql, const dao::Params& params = {})
{
    std::vector<std::string> rows;
    auto db = dao::OpenDatabase(file);
    auto rs = db.OpenRecordset(sql, params);
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string row;
        for (long i = 0; i < rs.Fields().Count(); ++i)
            row += (i ? "|" : "") + vb::text_of(rs.Fields(i).Value());
        rows.push_back(row);
    }
    rs.Close();
    db.Close();
    return rows;
}

}
