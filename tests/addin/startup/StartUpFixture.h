#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "addin/StartUpTimer.h"
#include "addin/clsMain.h"
#include "addin/startup/ConnectProgram.h"
#include "listing/DeletedItems.h"
#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/com/ComObject.h"
#include "platform/dao/Database.h"
#include "platform/forms/App.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Timer.h"
#include "platform/vb/Dates.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/PathResolver.h"
#include "stand-ins/console/ContextFile.h"
#include "stand-ins/console/Site.h"
#include "support/TemporarySite.h"

namespace startup::testing {

namespace fs = std::filesystem;

// A fresh process on a site the console made (host databases, own and
// sibling databases, host context), in a month-first region, with the
// program wired together and the host context handed over; nothing started
// yet.
class StartUpFixture : public ::testing::Test {
protected:
    StartUpFixture()
    {
        services::reset_state();
        vb::retry_state() = vb::RetryState {};
        vb::set_regional_short_date_format("M/d/yyyy");
        fs::copy(template_site(), site.root, fs::copy_options::recursive);
        move_site_here();
        console::open_site(site);
        forms::app().prev_instance = false;
        ConnectProgram();
        main = com::create<addin::clsMain>("KELDORAN.clsMain");
        const auto context = console::ContextFile::load(site.context_file().string());
        main->R_PATH(context.R_PATH());
        main->R_USER(context.R_USER());
        main->R_FLAG(context.R_FLAG());
    }

    ~StartUpFixture() override
    {
        addin::set_start_up_timer({});
        services::forget_site_settings();
        vb::set_failure_report_sink(nullptr);
        vb::set_app_path("");
        vb::set_regional_short_date_format("");
        vb::retry_state() = vb::RetryState {};
        services::reset_state();
        // A test may end with an item still being added; the next one
        // starts as a new process would.
        mainwindow::edit_mode_state() = {};
    }

    mainwindow::frmMain& f() { return mainwindow::main_window(); }

    // The host's start request, then the timer's tick; true when the
    // program ended.
    bool start(const std::optional<std::string>& alert = std::nullopt)
    {
        if (alert)
            main->M_ExecAlert(*alert);
        else
            main->M_Execute();
        try {
            driver.fire_timer(f().Timer1);
        } catch (const forms::ProgramEnded&) {
            return true;
        }
        return false;
    }

    void execute(const fs::path& file, const std::string& sql, const dao::Params& params = {})
    {
        auto db = dao::OpenDatabase(file.string());
        db.Execute(sql, dao::dbFailOnError, params);
        db.Close();
    }
    fs::path equipment_db() const { return site.data() / "gEInfo.mdb"; }

    // Items EQ-10001 to EQ-(10000 + count), written past the program in one
    // statement: a large site made in a moment.
    void add_items(int count)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(equipment_db().c_str(), &db), SQLITE_OK);
        const std::string sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
            + std::to_string(count)
            + ") INSERT INTO Equip (e_ID, e_Desc, e_Cat) SELECT 'EQ-' || (10000 + i), 'PUMP', 'GENERAL' FROM n";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    void add_item(const std::string& id, const std::string& desc, const std::string& building = "")
    {
        execute(equipment_db(), "INSERT INTO Equip (e_ID, e_Desc, e_Cat, e_Bldg) VALUES (?, ?, 'GENERAL', ?)",
            { id, desc, building });
    }

    std::vector<std::string> entries(const forms::ListBox& list) const
    {
        std::vector<std::string> result;
        for (int i = 0; i < list.list_count(); ++i)
            result.push_back(list.list(i));
        return result;
    }
    std::vector<std::string> entries(const forms::ComboBox& list) const
    {
        std::vector<std::string> result;
        for (int i = 0; i < list.list_count(); ++i)
            result.push_back(list.list(i));
        return result;
    }

    // An outbox row as an earlier build, or a hand, writes it into the
    // equipment file: no key of its own, the table made where missing.
    void forge_outbox_row(const std::string& kind, const std::string& place, const std::string& body)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(equipment_db().c_str(), &db), SQLITE_OK);
        sqlite3_exec(db,
            "CREATE TABLE IF NOT EXISTS _keldor_outbox (id INTEGER PRIMARY KEY, kind TEXT NOT NULL, place BLOB NOT "
            "NULL, body BLOB NOT NULL)",
            nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO _keldor_outbox (kind, place, body) VALUES (?1, ?2, ?3)", -1,
                      &insert, nullptr),
            SQLITE_OK);
        sqlite3_bind_text(insert, 1, kind.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 2, place.data(), static_cast<int>(place.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 3, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }

    // The user clicks the listing's row of the item.
    void select_item(const std::string& id)
    {
        for (int i = 0; i < f().List1.list_count(); ++i)
            if (listing::EntryOfItem(f().List1.list(i), id)) {
                f().List1.user_click_row(i);
                return;
            }
        FAIL() << id << " is not listed";
    }

    std::vector<std::string> box_titles() const
    {
        std::vector<std::string> titles;
        for (const auto& box : driver.boxes())
            titles.push_back(box.title);
        return titles;
    }

    forms::ScopedScriptedDriver driver;
    test_support::TemporarySite temp_site { "keldor-startup" };
    fs::path root = temp_site.root();
    console::SiteLayout site { root / "site" };
    std::shared_ptr<addin::clsMain> main;

private:
    // The copy's host context and configured folders still name the
    // template's folders: point them at the copy.
    void move_site_here()
    {
        std::ifstream in(site.context_file());
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        std::string context = text.str();
        const std::string from = template_site().string();
        for (auto at = context.find(from); at != std::string::npos; at = context.find(from, at))
            context.replace(at, from.size(), site.root.string());
        std::ofstream(site.context_file(), std::ios::trunc) << context;
        execute(site.program() / "qMain.mdb", "UPDATE eConfig SET ActiveDB = ?, BackupDB = ?",
            { site.data().string(), site.backup().string() });
    }

    // Making a site builds a dozen databases; each test copies one made once
    // per test program.
    static fs::path template_site()
    {
        static const fs::path path = [] {
            const fs::path folder
                = fs::temp_directory_path() / ("keldor-startup-template-" + std::to_string(::getpid()));
            fs::remove_all(folder);
            console::create_site({ folder / "site" });
            std::atexit([] {
                std::error_code ignored;
                fs::remove_all(fs::temp_directory_path() / ("keldor-startup-template-" + std::to_string(::getpid())),
                    ignored);
            });
            return folder / "site";
        }();
        return path;
    }
};

}
