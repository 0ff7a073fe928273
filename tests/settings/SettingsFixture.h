/*
 * Builds a complete set of databases for the settings tests and gives the tests short ways to read
 * and change them. The constructor copies three prebuilt files into the test's folders, points the
 * configuration at them and fills the shared account state, so a derived fixture starts from a
 * known site and changes only what it needs. The SQL helpers work on file paths and open and close
 * the database on each call, so a change is on disk before the code under test reads it. What that
 * code reported is read back afterwards from the fake host's recorded calls and from the driver's
 * boxes.
 */
#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "services/ServicesFixture.h"
#include "services/HostLog.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/com/ComObject.h"
#include "platform/com/fakes/FakeHostLibrary.h"
#include "platform/dao/Database.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Strings.h"
#include "schema/DatabaseBuilders.h"
#include "settings/DisplaySettings.h"
#include "settings/frmAdmin.h"
#include "support/StraightSql.h"

namespace settings::testing {

// A site of the tests' own: qMain.mdb in the program folder pointing at a
// data folder with gEInfo.mdb and gESecdf.mdb as delivered, an administrator
// signed in, failure reports going to the host log (a recording fake) and
// to the scripted driver's boxes.
class SettingsFixture : public services::testing::ServicesFixture {
protected:
    // The members are built before this body runs, so the fake host is in place when the report
    // sink is installed. The path in data must be set first, because settings_db() and
    // equipment_db() are derived from it.
    SettingsFixture()
    {
        data = folder("data");
        std::filesystem::copy_file(delivered("qMain.mdb"), config_db());
        std::filesystem::copy_file(delivered("gESecdf.mdb"), settings_db());
        std::filesystem::copy_file(delivered("gEInfo.mdb"), equipment_db());
        // There is no WHERE, so the paths go into each row that eConfig holds.
        execute(config_db(), "UPDATE eConfig SET ActiveDB = ?, BackupDB = ?", { data, "$APP" });
        services::state().account.gAccessLevel = "2";
        services::state().account.gUserName = "Ada Admin";
        services::install_failure_report_sink();
        // Starts from default display settings, so that values loaded by an earlier test in the
        // same process do not carry over.
        display_settings() = {};
    }

    // The three files as delivered, built once per test program and removed
    // when it ends.
    static std::string delivered(const std::string& file)
    {
        // The static instance below is built on the first call to delivered() and destroyed at
        // program exit. Tests get copies of these files, so a change made by one test cannot reach
        // the next.
        struct DeliveredFiles {
            // The process id keeps test programs that run at the same time out of each other's
            // folder.
            std::filesystem::path folder = std::filesystem::temp_directory_path()
                / ("keldor-settings-delivered-" + std::to_string(::getpid()));
            DeliveredFiles()
            {
                // A process that was killed leaves its folder behind and its id can be used again,
                // so the builders must start from an empty folder.
                std::filesystem::remove_all(folder);
                std::filesystem::create_directories(folder);
                schema::BuildConfigDatabase((folder / "qMain.mdb").string());
                schema::BuildSettingsDatabase((folder / "gESecdf.mdb").string());
                schema::BuildEquipmentDatabase((folder / "gEInfo.mdb").string());
            }
            ~DeliveredFiles()
            {
                // The error_code overload reports a failed removal through its argument instead of
                // throwing, which matters because an exception leaving a destructor would end the
                // program.
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        };
        static const DeliveredFiles files;
        return (files.folder / file).string();
    }

    std::string config_db() const { return program() + "/qMain.mdb"; }
    std::string settings_db() const { return data + "/gESecdf.mdb"; }
    std::string equipment_db() const { return data + "/gEInfo.mdb"; }

    static void execute(const std::string& path, const std::string& sql, const dao::Params& params = {})
    {
        auto db = dao::OpenDatabase(path);
        db.Execute(sql, dao::dbFailOnError, params);
        db.Close();
    }

    // SQL the database layer does not speak (triggers), straight to SQLite.
    static void execute_raw(const std::string& path, const std::string& sql)
    {
        // ASSERT_EQ needs a function returning void, and on failure it leaves only this helper:
        // the calling test runs on. An empty result is the success case.
        ASSERT_EQ(test_support::straight_sql(path, sql), "");
    }

    // The first column of every row, as text ("<null>" for Null).
    static std::vector<std::string> column(const std::string& path, const std::string& sql,
        const dao::Params& params = {})
    {
        auto db = dao::OpenDatabase(path);
        auto rs = db.OpenRecordset(sql, params);
        std::vector<std::string> values;
        for (; !rs.Eof(); rs.MoveNext()) {
            const vb::Variant value = rs.Fields(0L).Value();
            // The marker keeps Null apart from a stored empty text, which comes back as "".
            values.push_back(value.is_null() ? "<null>" : vb::text_of(value));
        }
        rs.Close();
        db.Close();
        return values;
    }

    // Gives the first column of the first row. A query without rows gives "<no row>", so a test
    // can tell a missing row from a Null ("<null>") and from an empty text.
    static std::string value(const std::string& path, const std::string& sql, const dao::Params& params = {})
    {
        const auto values = column(path, sql, params);
        return values.empty() ? "<no row>" : values.front();
    }

    std::string key(const std::string& name) const
    {
        return value(equipment_db(), "SELECT Val FROM Keys WHERE Key = ?", { name });
    }
    // Deleting first makes this work whether or not the key exists and leaves exactly one row for
    // the name. The stored value keeps its blanks, which tests use to check trimming.
    void set_key(const std::string& name, const vb::Variant& stored) const
    {
        execute(equipment_db(), "DELETE FROM Keys WHERE Key = ?", { name });
        execute(equipment_db(), "INSERT INTO Keys (Key, Val) VALUES (?, ?)", { name, stored });
    }
    void drop_key(const std::string& name) const
    {
        execute(equipment_db(), "DELETE FROM Keys WHERE Key = ?", { name });
    }
    // A column name cannot be bound as a parameter, so it is joined into the SQL and must be a
    // plain column name. The value is bound, and it goes into all rows of eSecurity.
    void set_security(const std::string& column_name, const vb::Variant& stored) const
    {
        execute(settings_db(), "UPDATE eSecurity SET " + column_name + " = ?", { stored });
    }

    // The lines written to the host log, without the " (Keldor)" ending.
    std::vector<std::string> log_lines() const
    {
        std::vector<std::string> lines;
        const auto add = [&](const vb::Variant& arg) {
            std::string line = vb::text_of(arg);
            const std::string ending = " (Keldor)";
            // A line without the ending is kept as it is, so a test comparing lines does not
            // notice whether the ending was there.
            if (line.ends_with(ending))
                line.erase(line.size() - ending.size());
            lines.push_back(line);
        };
        for (const auto& call : host.script->calls()) {
            if (call.member == "writeLog")
                add(call.args.at(0));
            if (call.member == "writeLogLinesOnce") // the lines, then the user's name and the time
                for (std::size_t i = 0; i + 2 < call.args.size(); ++i)
                    add(call.args[i]);
        }
        return lines;
    }

    std::vector<std::string> box_titles() const
    {
        std::vector<std::string> titles;
        for (const auto& box : driver.boxes())
            titles.push_back(box.title);
        return titles;
    }

    static std::string upper(const std::string& text) { return vb::UCase(text); }

    static mainwindow::frmMain& main() { return mainwindow::main_window(); }
    static frmAdmin& admin() { return forms::instance<frmAdmin>(); }

    std::string data;
    com::fakes::FakeHostLibraryClass host { com::kHostLibraryProgId };
};

}
