#pragma once

#include <string>
#include <string_view>

namespace dao {
class Database;
}

namespace lookups {

// Whether an item uses a lookup value: the in-use SELECT ("__%__" where the
// value goes) run with the value trimmed, as the items hold the lists'
// trimmed text. It stops at the first row.
bool ItemsUseValue(dao::Database& db, std::string_view inUseSql, const std::string& value);

}
