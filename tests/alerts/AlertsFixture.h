/*
 * Builds a throwaway site in the constructor and takes it down in the destructor. Much of what it
 * sets is process-wide: the shared services state, the site settings, the retry state, the failure
 * sink, the forms driver and the clock. Derived fixtures add their data and connect their windows
 * once this constructor has run. The databases are opened by path for each use, and whoever opens
 * one closes it.
 */
#pragma once

// A temporary site for the alerts and e-mail tests: the equipment database,
// the host's user database, recording fakes of the host library and of the
// e-mail add-in, and a recorder of failure reports.

#include "schema/DatabaseBuilders.h"
#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/com/ComObject.h"
#include "platform/com/HostLibrary.h"
#include "platform/com/SiblingAddIns.h"
#include "platform/com/fakes/FakeHostLibrary.h"
#include "platform/com/fakes/FakeSiblings.h"
#include "platform/dao/Database.h"
#include "platform/forms/Driver.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Dates.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/win/SiteSettings.h"
#include "stand-ins/addins/SiblingClasses.h"
#include "stand-ins/hostlib/HostDatabases.h"
#include "support/MailFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace alerts::testing {

// Keeps failure reports in memory instead of writing or showing them, so that tests can compare
// the exact lines.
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

class AlertsFixture : public ::testing::Test {
protected:
    AlertsFixture()
    {
        // The reset has to come first; later it would wipe the paths and account set below.
        services::reset_state();
        vb::retry_state() = {};
        // The process id keeps test programs running side by side apart, and the counter does so
        // for tests within one program: process 4711 gets names ending in 4711-1, then 4711-2.
        root = std::filesystem::temp_directory_path()
            / ("keldor-alerts-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "users");
        schema::BuildEquipmentDatabase((root / "data" / "gEInfo.mdb").string());
        standins::create_user_database((root / "users").string(), 1, "J. SMITH", "j.smith@example.com", 0);
        auto& s = services::state();
        s.data.gDataPath = (root / "data").string();
        s.paths.gUserDbPath = (root / "users").string();
        // These drive paths are plain values and nothing is created for them. Only the data and
        // user paths above lead to real folders.
        s.paths.gReminderPath = "R:\\REM";
        s.paths.gMailPath = "M:\\mail";
        s.paths.gLogPath = "L:\\log\\";
        s.account.gUserAccount = "JSMITH";
        s.account.gUserName = "J. SMITH";
        s.flags.gDateFormat = "MM/DD/YYYY";
        s.flags.gReminderDays = "3";
        settings.set(win::SiteSettings::kHostAccessValue, "HAV42");
        services::set_site_settings(settings);
        vb::set_failure_report_sink(&sink);
        forms::set_driver(&driver);
        // A fixed clock makes every run see the same date and time.
        vb::set_clock([] { return vb::DateSerial(2026, 3, 5) + vb::TimeSerial(14, 7, 9); });
    }
    // The body runs before the members are destroyed, so the sink, the driver and the settings are
    // unregistered while they still exist. The windows are reset while the driver is still in
    // place.
    ~AlertsFixture() override
    {
        vb::set_clock({});
        vb::set_failure_report_sink(nullptr);
        forms::reset_windows();
        forms::set_driver(nullptr);
        services::forget_site_settings();
        services::reset_state();
        vb::retry_state() = {};
        std::error_code ignored;
        // The form taking an error code does not throw, so a folder that cannot be removed does
        // not end the test run from inside a destructor.
        std::filesystem::remove_all(root, ignored);
    }

    dao::Database equipment() { return dao::OpenDatabase((root / "data" / "gEInfo.mdb").string()); }
    dao::Database users() { return dao::OpenDatabase((root / "users" / "g_udat.mdb").string()); }

    // Closes the database it is given, so pass one freshly opened by equipment() or users().
    void execute(dao::Database db, const std::string& sql, const dao::Params& params = {})
    {
        db.Execute(sql, dao::dbFailOnError, params);
        db.Close();
    }

    // The e-mail add-in's stand-in in place of any fake, for the life of the
    // answer: it writes each mail into the site's mail folder, mail_folder().
    std::unique_ptr<com::ScopedClass> use_mail_stand_in()
    {
        std::filesystem::create_directories(mail_folder());
        services::state().paths.gMailPath = mail_folder().string();
        standins::SiblingConfig config;
        config.accessValue = "HAV42";
        // The caller has to keep the result, as dropping it ends the registration. The factory
        // holds its own copy of config, because it is called after this function has returned.
        return std::make_unique<com::ScopedClass>(
            com::kMailProgId, [config] { return std::make_shared<standins::MailStandIn>(config); });
    }
    std::filesystem::path mail_folder() const { return root / "mail"; }
    std::vector<std::string> mails() const { return test_support::mails_in(mail_folder()); }

    std::filesystem::path root;
    win::SiteSettings settings;
    RecordingSink sink;
    forms::ScriptedDriver driver;
    com::fakes::FakeHostLibraryClass host { com::kHostLibraryProgId };

private:
    // Inline, so all sources that include this header within one program share a single counter.
    static inline int s_count = 0;
};

}
