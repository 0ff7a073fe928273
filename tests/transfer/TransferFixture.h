#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "items/EquipmentSite.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Windows.h"
#include "transfer/ConnectTransfer.h"
#include "transfer/ExportWindow.h"
#include "transfer/ImportWindow.h"
#include "transfer/frmExport.h"
#include "transfer/frmImport.h"

namespace transfer::testing {

using Rows = std::vector<std::vector<std::string>>;

inline const std::string kDot = "\xB7"; // the separator as a file byte

// An item line of 45 fields: the identifier, description and the fields
// given by number, the rest empty.
inline std::string item_line(const std::string& id, const std::string& desc = "", std::map<int, std::string> more = {})
{
    more[1] = id;
    more[2] = desc;
    std::string line;
    for (int field = 1; field <= 45; ++field) {
        if (field > 1)
            line += kDot;
        line += more.count(field) ? more[field] : "";
    }
    return line;
}

inline std::string template_line(const std::string& name, const std::string& item, const std::string& number,
    const std::string& value)
{
    return name + kDot + item + kDot + number + kDot + value;
}

inline std::string lines(const std::vector<std::string>& all)
{
    std::string bytes;
    for (const auto& line : all)
        bytes += line + "\r\n";
    return bytes;
}

// A temporary site with the export and import windows connected, the main
// window's category filter filled, and helpers to write and read files.
class TransferFixture : public keldor::testing::EquipmentSite {
protected:
    TransferFixture()
    {
        // The categories the main window lists are stored in their list.
        for (const char* category : { "GENERAL", "PUMPS" })
            execute("INSERT INTO Class (Class) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM Class WHERE Class = ?)",
                { category, category });
        fresh_windows();
    }

    // Every window unloaded, as when the program starts.
    void fresh_windows()
    {
        forms::reset_windows();
        ConnectTransfer();
        auto& categories = mainwindow::main_window().Combo1;
        for (const char* entry : { " ALL CATEGORIES", "GENERAL", "PUMPS" })
            categories.add_item(entry);
    }

    ~TransferFixture() override
    {
        forms::reset_windows();
    }

    std::string file(const std::string& name) const { return (root / name).string(); }

    // Makes the database itself refuse to store a row, as it refuses one it
    // cannot take: a line that passes every check of the import and fails
    // as it is written. `when` is the condition on the NEW row.
    void refuse_stores(const std::string& table, const std::string& when)
    {
        sqlite3* db = nullptr;
        sqlite3_open(equipment_db().c_str(), &db);
        const std::string sql = "CREATE TRIGGER refuse_" + table + " BEFORE INSERT ON " + table + " WHEN " + when
            + " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    static std::string bytes_of(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    static void write_bytes(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // The export window loaded and made active, its lists filled.
    frmExport& export_window()
    {
        auto& w = forms::instance<frmExport>();
        if (w.on_activate)
            w.on_activate();
        return w;
    }

    // Runs one export with the choices given; the window stays loaded when
    // the run fails.
    void run_export(const std::string& kind, bool equipment, const std::string& category, const std::string& path)
    {
        auto& w = export_window();
        if (equipment)
            w.Option1.set_value(true, forms::FireEvents::Yes);
        else
            w.Option2.set_value(true, forms::FireEvents::Yes);
        if (!category.empty() && equipment)
            w.Combo1.set_text(category, forms::FireEvents::Yes);
        w.Text1.set_text(path, forms::FireEvents::Yes);
        w.Combo2.set_text(kind, forms::FireEvents::Yes);
        ExportData(w);
    }

    frmImport& import_window()
    {
        auto& w = forms::instance<frmImport>();
        if (w.Combo1.list_count() == 0)
            w.Combo1.add_item("Mivo export file");
        return w;
    }

    // Runs one import of a file in the mode given.
    frmImport& run_import(const std::string& path, bool items)
    {
        auto& w = import_window();
        (items ? w.Option1 : w.Option2).set_value(true, forms::FireEvents::Yes);
        w.Combo1.set_list_index(0, forms::FireEvents::Yes);
        w.Text1.set_text(path, forms::FireEvents::Yes);
        RunImport(w);
        return w;
    }

    static std::vector<std::string> entries(const frmImport& w)
    {
        std::vector<std::string> list;
        for (int i = 0; i < w.List1.list_count(); ++i)
            list.push_back(w.List1.list(i));
        return list;
    }

    std::vector<std::string> box_titles() const
    {
        std::vector<std::string> titles;
        for (const auto& box : driver.boxes())
            titles.push_back(box.title);
        return titles;
    }

    // Rows read straight through SQLite: what the database layer keeps out
    // of sight (the engine's own tables, the journal of changes).
    Rows rows_straight(const std::string& sql)
    {
        Rows result;
        sqlite3* db = nullptr;
        sqlite3_open_v2(equipment_db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                row.push_back(text ? text : "<null>");
            }
            result.push_back(row);
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return result;
    }

    Rows rows(const std::string& sql)
    {
        Rows result;
        auto db = dao::OpenDatabase(equipment_db());
        auto rs = db.OpenRecordset(sql);
        for (; !rs.Eof(); rs.MoveNext()) {
            std::vector<std::string> row;
            for (long i = 0; i < rs.Fields().Count(); ++i)
                row.push_back(rs.Fields(i).Value().is_null() ? "<null>" : vb::text_of(rs.Fields(i).Value()));
            result.push_back(row);
        }
        return result;
    }
};

}
