/*
 * Gives tests of the administration tools fresh windows and ways to inspect what a tool left
 * behind: file bytes, permission bits, box titles, database rows and the log at a chosen moment.
 * The row helpers open a connection of their own and close it again, so they read what is in the
 * database rather than what a window holds.
 */
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "WrappingVfs.h"
#include "admintools/ConnectAdminTools.h"
#include "items/EquipmentSite.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Windows.h"

namespace admintools::testing {

using Rows = std::vector<std::vector<std::string>>;

// A temporary site with the tool windows connected and the main window's
// category filter filled.
class AdminToolsFixture : public keldor::testing::EquipmentSite {
protected:
    AdminToolsFixture()
    {
        // Windows are reset before the tools are connected and the filter is filled, so nothing
        // from an earlier test is mixed in.
        forms::reset_windows();
        ConnectAdminTools();
        auto& categories = mainwindow::main_window().Combo1;
        for (const char* entry : { " ALL CATEGORIES", "GENERAL", "PUMPS" })
            categories.add_item(entry);
    }

    ~AdminToolsFixture() override { forms::reset_windows(); }

    std::string folder(const std::string& name) const { return (root / name).string(); }

    // Binary mode keeps line ends untouched for exact comparison. A file that cannot be opened
    // gives an empty string.
    static std::string bytes_of(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // bytes are written out before the return.
    static void write_bytes(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    // The mask drops the file type and keeps the permission bits: 0100640 becomes 0640. Links are
    // followed.
    static unsigned mode_of(const std::string& path)
    {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mode & 07777;
    }

    std::vector<std::string> box_titles() const
    {
        std::vector<std::string> titles;
        for (const auto& box : driver.boxes())
            titles.push_back(box.title);
        return titles;
    }

    // Turns each value into text, with "<null>" keeping a null apart from an empty string.
    static Rows rows_of(const std::string& db_path, const std::string& sql)
    {
        Rows result;
        auto db = dao::OpenDatabase(db_path);
        auto rs = db.OpenRecordset(sql);
        for (; !rs.Eof(); rs.MoveNext()) {
            std::vector<std::string> row;
            for (long i = 0; i < rs.Fields().Count(); ++i)
                row.push_back(rs.Fields(i).Value().is_null() ? "<null>" : vb::text_of(rs.Fields(i).Value()));
            result.push_back(row);
        }
        rs.Close();
        db.Close();
        return result;
    }

    Rows rows(const std::string& sql) { return rows_of(equipment_db(), sql); }

    // The log lines as they stood when `action` first closed the equipment
    // file; nothing when it never closed it.
    std::optional<std::vector<std::string>> log_lines_when_equipment_file_closes(const std::function<void()>& action)
    {
        std::optional<std::vector<std::string>> at_close;
        WrappingVfs vfs;
        vfs.hooks.close = [&](const std::string& path) {
            // Only the first close counts, and the suffix test passes over companions such as
            // "gEInfo.mdb-wal".
            if (!at_close && path.ends_with("gEInfo.mdb"))
                at_close = log_lines();
        };
        action();
        return at_close;
    }
};

}
