/*
 * Puts report tests into a known process-wide state and gives them helpers to look into it. The
 * constructor adds the signed-in level, display settings, registry file and workbook folder to the
 * base site, and the destructor clears the settings and both paths again. The helpers work on the
 * Reports table with direct SQL, and turn list boxes and message boxes into vectors that a test
 * can compare.
 */
#pragma once

#include "items/EquipmentSite.h"
#include "reports/ConnectReports.h"
#include "settings/DisplaySettings.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Conversions.h"
#include "platform/win/Registry.h"
#include "platform/xlsx/Excel.h"

#include <filesystem>
#include <string>
#include <vector>

namespace reports::testing {

// A temporary site with the stored reports' services installed, an
// administrator signed in whose settings were read, and the per-user
// values and workbooks kept in the site's folder.
class ReportsFixture : public keldor::testing::EquipmentSite {
protected:
    ReportsFixture()
    {
        forms::reset_windows();
        ConnectReports();
        auto& s = services::state();
        s.account.gAccessLevel = "2";
        s.settings.gSettingsLoaded = true;
        s.flags.gDateFormat = "MM/DD/YYYY";
        // Replaces the whole object, so it has to come before the cell width is set, or the width
        // would be lost.
        settings::display_settings() = {};
        settings::display_settings().gOutCellWidth = "2500";
        win::set_registry_file((root / "registry").string());
        xlsx::set_workbook_folder((root / "workbooks").string());
    }
    ~ReportsFixture() override
    {
        forms::reset_windows();
        win::set_registry_file("");
        xlsx::set_workbook_folder("");
        settings::display_settings() = {};
    }

    void clear_reports() { execute("DELETE FROM Reports"); }
    void add_report(const std::string& title, const vb::Variant& sql, const vb::Variant& level)
    {
        execute("INSERT INTO Reports (RepTitle, RepSQL, MinAccess) VALUES (?, ?, ?)", { title, sql, level });
    }
    // A title with no row gives an empty Variant, and with several rows the first one is read. The
    // column name is joined into the statement because only values can be bound.
    vb::Variant report_column(const std::string& title, const std::string& column)
    {
        auto db = dao::OpenDatabase(equipment_db());
        auto rs = db.OpenRecordset("SELECT " + column + " FROM Reports WHERE RepTitle = ?", { title });
        vb::Variant v = rs.Eof() ? vb::Variant() : rs[column];
        db.Close();
        return v;
    }
    long report_count()
    {
        auto db = dao::OpenDatabase(equipment_db());
        auto rs = db.OpenRecordset("SELECT count(*) AS n FROM Reports");
        // count(*) yields one row even for an empty table, so no Eof check is needed before the
        // read.
        long n = static_cast<long>(vb::CDbl(rs["n"]));
        db.Close();
        return n;
    }

    static std::vector<std::string> entries(const forms::ListBox& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.list_count(); ++i)
            out.push_back(list.list(i));
        return out;
    }
    std::vector<std::string> box_titles() const
    {
        std::vector<std::string> out;
        for (const auto& b : driver.boxes())
            out.push_back(b.title);
        return out;
    }
};

}
