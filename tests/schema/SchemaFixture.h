/*
 * Gives each schema test a fresh site on disk and ways to look into its database files. SetUp
 * creates the folders, fills in the DataFiles that the schema code receives, and connects a
 * recording sink and a scripted driver in place of the user; TearDown undoes this. The query
 * helpers open a file, read what they need and close it again, so no connection of theirs is held
 * open between calls. What the user would have seen is read back from the sink and the driver.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/GuardedBlock.h"
#include "schema/DataFiles.h"

struct RecordingSink : vb::FailureReportSink {
    std::vector<std::string> log;
    std::vector<std::pair<std::string, std::string>> boxes; // title, text
    void write_log(const std::string& line) override { log.push_back(line); }
    void critical_box(const std::string& text, const std::string& title) override
    {
        forms::user_wait_begins(title); // the box it stands for waits for the user
        boxes.emplace_back(title, text);
    }
};

// One column as a file's table definitions describe it.
struct ColumnShape {
    int type = 0;
    long size = 0;
    bool allowZeroLength = false;
    std::string defaultValue;
    // Compares every member, which lets two whole Shape maps be compared with a single ==.
    bool operator==(const ColumnShape&) const = default;
};

// Tables by name, columns by lower-case name (column order is free).
using Shape = std::map<std::string, std::map<std::string, ColumnShape>>;

// A site of our own in a fresh folder: the data folder and the program folder
// beside it, the report sink and the scripted driver connected.
class SchemaFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "keldor-schema-XXXXXX").string();
        // mkdtemp creates the folder and writes its final name over the X characters in place, so
        // it needs the writable buffer of the string.
        m_root = ::mkdtemp(pattern.data());
        files.dataPath = m_root + "/data";
        files.programPath = m_root + "/program";
        files.password = "site-password";
        std::filesystem::create_directories(files.dataPath);
        std::filesystem::create_directories(files.programPath);
        // The retry state is shared by the whole process. Resetting it keeps one test's limit and
        // last error out of the next.
        vb::retry_state() = {};
        vb::set_failure_report_sink(&sink);
        forms::set_driver(&driver);
    }

    void TearDown() override
    {
        // Windows are reset while the driver is still connected. Driver and sink are members of
        // this object, so the pointers to them must be cleared before it is destroyed.
        forms::reset_windows();
        forms::set_driver(nullptr);
        vb::set_failure_report_sink(nullptr);
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(m_root, ignored);
    }

    std::string path(const std::string& relative) const { return m_root + "/" + relative; }

    dao::Database open(const std::string& file) const { return schema::openShared(files, file); }

    // Every row of a query as texts, Null as "<Null>".
    std::vector<std::vector<std::string>> rows(const std::string& file, const std::string& sql) const
    {
        dao::Database db = open(file);
        dao::Recordset rs = db.OpenRecordset(sql);
        std::vector<std::vector<std::string>> result;
        for (; !rs.Eof(); rs.MoveNext()) {
            std::vector<std::string> row;
            for (long i = 0; i < rs.Fields().Count(); ++i) {
                const auto value = rs.Fields(i).Value();
                // A stored empty text comes back as "" and so stays distinct from Null.
                row.push_back(value.is_null() ? "<Null>" : vb::text_of(value));
            }
            result.push_back(row);
        }
        rs.Close();
        db.Close();
        return result;
    }

    // The first column of each row; a query without rows gives an empty vector.
    std::vector<std::string> column(const std::string& file, const std::string& sql) const
    {
        std::vector<std::string> result;
        for (auto& row : rows(file, sql))
            result.push_back(row.at(0));
        return result;
    }

    void execute(const std::string& file, const std::string& sql, const dao::Params& params = {}) const
    {
        dao::Database db = open(file);
        // dbFailOnError asks for a failed statement to be raised as an error, so a test does not
        // carry on with data it failed to prepare.
        db.Execute(sql, dao::dbFailOnError, params);
        db.Close();
    }

    bool hasTable(const std::string& file, const std::string& table) const
    {
        dao::Database db = open(file);
        const bool exists = db.TableDefs().Exists(table);
        db.Close();
        return exists;
    }

    // Table names keep their spelling, while column names are folded to lower case, so e_ID and
    // E_ID count as the same column.
    Shape shape(const std::string& file) const
    {
        dao::Database db = open(file);
        Shape result;
        auto defs = db.TableDefs();
        for (long t = 0; t < defs.Count(); ++t) {
            dao::TableDef def = defs(t);
            auto& columns = result[def.Name()];
            auto fields = def.Fields();
            for (long f = 0; f < fields.Count(); ++f) {
                dao::Field field = fields(f);
                std::string name = field.Name();
                for (auto& c : name)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                columns[name] = { field.Type(), field.Size(), field.AllowZeroLength(), field.DefaultValue() };
            }
        }
        db.Close();
        return result;
    }

    // Returns only those of the given names that exist; queries in the file that are not in the
    // list go unnoticed, which queryCount can reveal.
    std::set<std::string> existingQueries(const std::string& file, const std::vector<std::string>& names) const
    {
        dao::Database db = open(file);
        std::set<std::string> result;
        for (const auto& name : names)
            if (db.QueryDefs().Exists(name))
                result.insert(name);
        db.Close();
        return result;
    }

    long queryCount(const std::string& file) const
    {
        dao::Database db = open(file);
        const long count = db.QueryDefs().Count();
        db.Close();
        return count;
    }

    std::vector<std::string> boxTitles() const
    {
        std::vector<std::string> titles;
        for (auto& [title, text] : sink.boxes)
            titles.push_back(title);
        return titles;
    }

    int noticeShows() const
    {
        int shows = 0;
        // The comparison adds 1 for each match and 0 otherwise, so a notice shown twice counts as
        // 2.
        for (const auto& name : driver.windows_shown())
            shows += name == "frmVersionUpdate";
        return shows;
    }
    bool noticeShown() const { return noticeShows() > 0; }

    schema::DataFiles files;
    RecordingSink sink;
    forms::ScriptedDriver driver;

private:
    std::string m_root;
};

// Twelve names, in the form that existingQueries takes. Being inline, the list is one object
// shared by all test files that include it.
inline const std::vector<std::string> kAllQueries = {
    "qryTemplates", "qryCurr", "qryPeriod", "qryUnits", "qryClass", "qryOpStatus",
    "qryCostCenters", "qryBuilding", "qryFloor", "qryLine", "qryState", "qryCountry",
};
