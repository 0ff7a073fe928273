#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dao {
class Database;
}

namespace schema {

// Builds a new database file: the content is written under a temporary name
// in one transaction and the file takes its name only once complete, so a
// failure never leaves a half-built file where the program would open it.
// Raises when `path` exists or the build fails.
void buildFile(const std::string& path, const std::function<void(dao::Database&)>& fill);

// Inserts one row of text values into the named columns.
void insertRow(dao::Database& db, std::string_view table,
    const std::vector<std::pair<std::string_view, std::string_view>>& values);

}
