#pragma once

#include <string_view>

namespace dao {
class Database;
}

// The statements the upgrade steps run on Reports. Reports are found by their
// exact title; nothing keeps titles unique.
namespace schema::reports {

void deleteAll(dao::Database& db);
void deleteByTitle(dao::Database& db, std::string_view title);
void insert(dao::Database& db, std::string_view title, std::string_view sql, std::string_view minAccess);
// Replaces the text of every row of the title and leaves its level alone.
void rewrite(dao::Database& db, std::string_view title, std::string_view sql);
// Gives No. 20 its corrected title.
void renameWarrantyReport(dao::Database& db);

}
