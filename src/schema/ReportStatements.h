#pragma once

#include <span>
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
// Replaces the text of each row of the title that still holds, character for
// character, one of the texts given; a row whose text differs in anything,
// letter case included, was changed by a user and is kept. The level stays.
void rewriteUnchanged(dao::Database& db, std::string_view title, std::span<const std::string_view> builtInTexts,
    std::string_view sql);
// Gives No. 20 its corrected title.
void renameWarrantyReport(dao::Database& db);

}
