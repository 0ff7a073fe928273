/*
 * Gives each test a site of its own in the temporary folder and catches what the user would see or
 * the log would receive. The constructor clears the shared state, stores the settings, creates the
 * add-in files and then enters their folders in the state; the destructor takes all this back.
 * Tests prepare and read the files through helpers that open and close the database in each call,
 * so that no connection of the fixture stays open while the tested code runs.
 */
#pragma once

#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/com/HostLibrary.h"
#include "platform/com/fakes/FakeHostLibrary.h"
#include "platform/dao/Database.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/win/SiteSettings.h"
#include "stand-ins/addins/SiblingFiles.h"
#include "stand-ins/hostlib/ReferenceCode.h"
#include "support/StraightSql.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace siblings::testing {

// The failure reports in the order they came: "log: ..." and "box: title".
class RecordingSink : public vb::FailureReportSink {
public:
    // The sink registers its own address, so it has to be taken out again before it dies. The
    // destructor sets null and not an earlier sink: two of these must not overlap.
    RecordingSink() { vb::set_failure_report_sink(this); }
    ~RecordingSink() override { vb::set_failure_report_sink(nullptr); }
    void write_log(const std::string& line) override { events.push_back("log: " + line); }
    // Only the title goes into the events; the text is kept apart in texts, whose positions count
    // boxes alone and not log lines.
    void critical_box(const std::string& text, const std::string& title) override
    {
        forms::user_wait_begins(title); // the box it stands for waits for the user
        events.push_back("box: " + title);
        texts.push_back(text);
    }
    std::vector<std::string> events;
    std::vector<std::string> texts;
};

// A temporary site with the stand-in files of the inventory, maintenance
// and password-store add-ins, their folders known, and a host library that
// decodes the password store's references.
class SiblingSiteFixture : public ::testing::Test {
protected:
    SiblingSiteFixture()
    {
        // Has to come before the folders are entered below, or they would be cleared again.
        services::reset_state();
        vb::retry_state() = vb::RetryState {};
        win::SiteSettings settings;
        settings.set(win::SiteSettings::kDatabasePassword, "pw");
        settings.set(win::SiteSettings::kHostAccessValue, "QZ7K2");
        services::set_site_settings(settings);
        // The process number keeps test programs running side by side apart, the counter the tests
        // within one program: the second test of process 4711 works in keldor-siblinks-4711-2.
        root = std::filesystem::temp_directory_path()
            / ("keldor-siblinks-" + std::to_string(::getpid()) + "-" + std::to_string(++s_counter));
        // A crashed run with the same process number may have left its folder.
        std::filesystem::remove_all(root);
        for (auto sibling : { standins::Sibling::Inventory, standins::Sibling::Maintenance,
                 standins::Sibling::PasswordStore }) {
            std::filesystem::create_directories(root / standins::folder_name(sibling));
            standins::create_sibling_files(sibling, folder(sibling));
        }
        auto& folders = services::state().folders;
        folders.gInventoryDataPath = folder(standins::Sibling::Inventory);
        folders.gMaintenanceDataPath = folder(standins::Sibling::Maintenance);
        folders.gPasswordDataPath = folder(standins::Sibling::PasswordStore);
        // The host library's dcode call is answered with the decoded form of its first argument; a
        // call without arguments throws at args.at(0).
        host.script->answer_with("dcode",
            [](const auto& args) { return vb::Variant(standins::decode_reference(vb::text_of(args.at(0)))); });
    }
    ~SiblingSiteFixture() override
    {
        // With an error code the removal does not throw, which in a destructor would end the test
        // program.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        services::forget_site_settings();
        services::reset_state();
    }

    std::string folder(standins::Sibling sibling) const { return (root / standins::folder_name(sibling)).string(); }
    std::filesystem::path file(standins::Sibling sibling, const char* name) const
    {
        return root / standins::folder_name(sibling) / name;
    }

    void execute(standins::Sibling sibling, const char* name, const std::string& sql, const dao::Params& params = {})
    {
        auto db = dao::OpenDatabase(file(sibling, name).string());
        // dbFailOnError makes a failing statement raise an error here, so that a test does not go
        // on with half its data.
        db.Execute(sql, dao::dbFailOnError, params);
        db.Close();
    }

    // Statements the database layer does not offer (triggers), straight to
    // the file.
    void raw_sql(standins::Sibling sibling, const char* name, const std::string& sql)
    {
        // An empty answer means success. The assertion leaves only this helper: the test is marked
        // as failed but runs on.
        ASSERT_EQ(test_support::straight_sql(file(sibling, name), sql), "");
    }

    // The rows of a query, each row's columns joined by "|".
    std::vector<std::string> rows(standins::Sibling sibling, const char* name, const std::string& sql)
    {
        auto db = dao::OpenDatabase(file(sibling, name).string());
        auto rs = db.OpenRecordset(sql);
        std::vector<std::string> result;
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string line;
            // The separator goes before each column but the first, as in "PUMP-1|J. Smith|2". A
            // query without rows gives an empty list.
            for (long i = 0; i < rs.Fields().Count(); ++i)
                line += (i ? "|" : "") + vb::text_of(rs.Fields(i).Value());
            result.push_back(line);
        }
        rs.Close();
        db.Close();
        return result;
    }

    std::filesystem::path root;
    forms::ScopedScriptedDriver driver;
    RecordingSink sink;
    com::fakes::FakeClass<com::fakes::FakeHostLibrary> host { com::kHostLibraryProgId };

private:
    // Inline, so that all test files including this header share one counter and no two tests get
    // the same folder.
    static inline int s_counter = 0;
};

}
