#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/vb/Conversions.h"
#include "settings/LoadedKeys.h"

namespace test_support {

// Keeps every Keys row of the file as the options load would have read
// it: a test that sets the options in the shared state stands for that
// load, and the saves check against what it kept. `missing` names keys the
// load read and found no row for.
inline void keep_option_keys_as_loaded(dao::Database db, std::vector<std::string> missing = {})
{
    std::vector<std::string> keys = std::move(missing);
    auto rs = db.OpenRecordset("Select Key from Keys");
    for (; !rs.Eof(); rs.MoveNext())
        keys.push_back(vb::text_of(rs.Fields(0L).Value()));
    rs.Close();
    settings::loaded_keys() = settings::ReadKeys(db, keys);
    db.Close();
}

}
