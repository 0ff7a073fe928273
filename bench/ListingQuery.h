#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "listing/Filters.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/ListItems.h"
#include "platform/vb/Strings.h"

// The items the listing and start-up benchmarks list, the listing's
// statement read with the bare SQLite API (what the program is measured
// against), and the filters the listing and tree benchmarks open to every
// item.

// Writes `count` items into the Equip table of a gEInfo.mdb, with the bare C
// API so that building the site costs the program's peak memory nothing.
// Identifiers in random order, so both sides sort; descriptions with
// trailing blanks, one in fifty empty; a few buildings and statuses; a tenth
// retired.
inline void fill_items(const std::string& path, int count)
{
    const auto check = [](int code) {
        if (code != SQLITE_OK && code != SQLITE_DONE)
            std::abort();
    };
    sqlite3* db = nullptr;
    check(sqlite3_open(path.c_str(), &db));
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db,
        "INSERT INTO Equip (e_ID, e_Desc, e_Cat, e_Bldg, e_Status, e_DateRetired) VALUES (?, ?, ?, ?, ?, ?)", -1,
        &insert, nullptr));
    std::mt19937 random(7);
    const char* buildings[] = { "MAIN PLANT", "ANNEX", "WAREHOUSE 2", "" };
    for (int i = 0; i < count; ++i) {
        const std::string id = "EQ-" + std::to_string(random() % 1000000000);
        const std::string desc = "PUMP STATION " + std::to_string(i) + "  ";
        sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        if (i % 50 == 0)
            sqlite3_bind_null(insert, 2);
        else
            sqlite3_bind_text(insert, 2, desc.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, i % 3 ? "GENERAL" : "RETIRED", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, buildings[i % 4], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, i % 5 ? "OPERATIONAL" : "NON-OPERATIONAL", -1, SQLITE_STATIC);
        if (i % 10 == 0)
            sqlite3_bind_text(insert, 6, "01/02/2020", -1, SQLITE_STATIC);
        else
            sqlite3_bind_null(insert, 6);
        check(sqlite3_step(insert));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(db);
}

// The listing's rows read in the order the file stores them, each entry
// built and trimmed as the listing builds it, then sorted apart in the
// list's order: the sequential read and sort that reads each page of the
// file once, which the program's start is measured against.
inline std::vector<std::string> bare_listing_entries(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT e_id, e_desc, e_DateRetired FROM Equip", -1, &statement, nullptr);
    std::vector<std::string> entries;
    auto text = [&](int column) {
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return value ? std::string(value, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                     : std::string();
    };
    while (sqlite3_step(statement) == SQLITE_ROW)
        entries.push_back(vb::Trim(text(0) + ": " + text(1)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    std::sort(entries.begin(), entries.end(), forms::list_order_less);
    return entries;
}

// The four filters over the listing each on its leading entry, which lets
// every item through.
inline void leading_filters(mainwindow::frmMain& f)
{
    const std::pair<forms::ComboBox*, const char*> filters[] = { { &f.Combo1, listing::kAllCategories },
        { &f.Combo20, listing::kAllCompanies }, { &f.Combo21, listing::kAllBuildings },
        { &f.Combo22, listing::kAllOperatingStates } };
    for (const auto& [filter, leading] : filters) {
        filter->clear();
        filter->add_item(leading);
        filter->set_text(leading, forms::FireEvents::No);
    }
}
