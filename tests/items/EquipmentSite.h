#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "services/HostLog.h"
#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/com/HostLibrary.h"
#include "platform/com/fakes/FakeHostLibrary.h"
#include "platform/dao/Database.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/win/SiteSettings.h"
#include "schema/DatabaseBuilders.h"

namespace keldor::testing {

// One Equip row as the tests need it; the other columns stay Null.
struct Item {
    std::string id;
    vb::Variant desc = vb::Variant::null();
    std::string category = "GENERAL";
    std::string company = "";
    std::string building = "";
    std::string status = "";
    vb::Variant retired = vb::Variant::null();
};

// A fresh process on a temporary site: a current gEInfo.mdb in the data
// folder, the scripted driver, retry limit 0, and failure reports going to
// the host log (a recording host library) and to critical boxes.
class EquipmentSite : public ::testing::Test {
protected:
    EquipmentSite()
    {
        services::reset_state();
        vb::retry_state() = vb::RetryState {};
        win::SiteSettings settings;
        settings.set(win::SiteSettings::kHostAccessValue, "QZ7K2");
        settings.set(win::SiteSettings::kOverrideCode, "$482913");
        settings.set(win::SiteSettings::kDatabasePassword, "pw");
        services::set_site_settings(settings);
        services::install_failure_report_sink();

        root = std::filesystem::temp_directory_path()
            / ("keldor-site-" + std::to_string(::getpid()) + "-" + std::to_string(++s_counter));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        std::filesystem::copy_file(template_db(), root / "data" / "gEInfo.mdb");
        services::state().data.gDataPath = (root / "data").string();
    }

    ~EquipmentSite() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        services::forget_site_settings();
        vb::set_failure_report_sink(nullptr);
        vb::retry_state() = vb::RetryState {};
        services::reset_state();
    }

    std::string equipment_db() const { return (root / "data" / "gEInfo.mdb").string(); }

    void execute(const std::string& sql, const dao::Params& params = {})
    {
        auto db = dao::OpenDatabase(equipment_db());
        db.Execute(sql, dao::dbFailOnError, params);
        db.Close();
    }

    void add_item(const Item& item)
    {
        execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, eManufacturer, e_Bldg, e_Status, e_DateRetired) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
            { item.id, item.desc, item.category, item.company, item.building, item.status, item.retired });
    }

    // Replaces every row of a one-column lookup table.
    void set_lookup(const std::string& table, const std::string& column, const std::vector<vb::Variant>& values)
    {
        execute("DELETE FROM " + table);
        for (const auto& value : values)
            execute("INSERT INTO " + table + " (" + column + ") VALUES (?)", { value });
    }

    // Makes the equipment database unreadable: every open fails.
    void break_data_folder() { services::state().data.gDataPath = (root / "missing").string(); }

    // The log lines the host library received, without the " (Keldor)" tail.
    std::vector<std::string> log_lines() const
    {
        std::vector<std::string> lines;
        const auto add = [&](const vb::Variant& arg) {
            std::string line = vb::text_of(arg);
            const std::string tail = " (Keldor)";
            if (line.ends_with(tail))
                line.erase(line.size() - tail.size());
            lines.push_back(line);
        };
        for (const auto& call : host->calls()) {
            if (call.member == "writeLog")
                add(call.args.at(0));
            if (call.member == "writeLogLinesOnce") // the lines, then the user's name and the time
                for (std::size_t i = 0; i + 2 < call.args.size(); ++i)
                    add(call.args[i]);
        }
        return lines;
    }

    std::filesystem::path root;
    forms::ScopedScriptedDriver driver;
    com::fakes::FakeHostLibraryClass hostClass { com::kHostLibraryProgId };
    std::shared_ptr<com::fakes::Script> host = hostClass.script;

private:
    // Building a current database takes a while; each test copies one built
    // once per test program.
    static std::filesystem::path template_db()
    {
        static const std::filesystem::path path = [] {
            auto folder = std::filesystem::temp_directory_path()
                / ("keldor-site-template-" + std::to_string(::getpid()));
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            schema::BuildEquipmentDatabase((folder / "gEInfo.mdb").string());
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(std::filesystem::temp_directory_path()
                        / ("keldor-site-template-" + std::to_string(::getpid())),
                    ignored);
            });
            return folder / "gEInfo.mdb";
        }();
        return path;
    }

    static inline int s_counter = 0;
};

}
