#pragma once

#include "items/EquipmentSite.h"

#include "items/ItemEditState.h"
#include "items/commands/ConnectItemCommands.h"
#include "listing/ConnectListing.h"
#include "lookups/LookupFields.h"
#include "listing/Filters.h"
#include "listing/RefreshListing.h"
#include "lookups/Fillers.h"
#include "mainwindow/commands/SectionButtons.h"
#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/vb/Dates.h"
#include "support/StraightSql.h"

#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

namespace items::testing {

// Column name to value, for rows written and read by the tests.
using Row = std::map<std::string, vb::Variant>;

// The main window with the listing's, the sections' and the item commands'
// handlers over a temporary site, shown so the focus can move; today is
// 5 March 2024, the host writes dates day first, the account is "Bob".
class ItemsFixture : public keldor::testing::EquipmentSite {
protected:
    ItemsFixture()
    {
        mainwindow::edit_mode_state().gEditMode = "";
        edit_state() = {};
        vb::set_clock([] { return vb::DateSerial(2024, 3, 5) + 0.5; });
        services::state().account.gUserName = "Bob";
        services::state().flags.gDateFormat = "dd/MM/yyyy";
        services::state().gSectionColor = "14737632";
        services::state().gSectionActiveColor = "55246";
        listing::ConnectListing();
        mainwindow::ConnectSectionButtons();
        ConnectItemCommands();
        lookups::FollowLookupFields();
        // The list view: no tree has been built.
        f.TV1.set_visible(false);
        // Four distinct pictures, so the tests can tell which one was copied.
        f.Image1.set_picture(forms::Picture("no-image.png", 85, 53));
        f.Image2.set_picture(forms::Picture("camera.png", 85, 53));
        f.Command45.set_picture(forms::Picture("empty-page.png", 35, 29));
        f.Command50.set_picture(forms::Picture("page-with-note.png", 35, 29));
        f.show();
    }

    ~ItemsFixture() override
    {
        vb::set_clock({});
        mainwindow::edit_mode_state().gEditMode = "";
        edit_state() = {};
    }

    mainwindow::frmMain& f = mainwindow::main_window();

    void insert(const Row& row)
    {
        std::string columns;
        std::string marks;
        dao::Params values;
        for (const auto& [column, value] : row) {
            columns += (columns.empty() ? "" : ", ") + column;
            marks += marks.empty() ? "?" : ", ?";
            values.push_back(value);
        }
        execute("INSERT INTO Equip (" + columns + ") VALUES (" + marks + ")", values);
    }

    // Every column of the item's rows, Null as "<null>"; one map per row.
    std::vector<std::map<std::string, std::string>> rows_of(const std::string& id)
    {
        std::vector<std::map<std::string, std::string>> rows;
        auto db = dao::OpenDatabase(equipment_db());
        auto rs = db.OpenRecordset("SELECT * FROM Equip WHERE e_ID = ?", { id });
        for (; !rs.Eof(); rs.MoveNext()) {
            std::map<std::string, std::string> row;
            const dao::Fields fields = rs.Fields();
            for (long i = 0; i < fields.Count(); ++i) {
                const vb::Variant value = fields(i).Value();
                row[fields(i).Name()] = value.is_null() ? "<null>" : vb::text_of(value);
            }
            rows.push_back(row);
        }
        db.Close();
        return rows;
    }

    std::string stored(const std::string& id, const std::string& column)
    {
        const auto rows = rows_of(id);
        return rows.size() == 1 ? rows.front().at(column) : "<" + std::to_string(rows.size()) + " rows>";
    }

    long count(const std::string& sql, const dao::Params& params = {})
    {
        auto db = dao::OpenDatabase(equipment_db());
        auto rs = db.OpenRecordset(sql, params);
        long n = 0;
        for (; !rs.Eof(); rs.MoveNext())
            ++n;
        db.Close();
        return n;
    }

    // Statements the database layer does not offer (triggers), straight to
    // the file.
    void raw_sql(const std::string& sql) { ASSERT_EQ(test_support::straight_sql(equipment_db(), sql), ""); }

    // Every insert into Equip fails, as a full disk would make it.
    void fail_item_inserts()
    {
        raw_sql("CREATE TRIGGER fail_item_insert BEFORE INSERT ON Equip "
                "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
    void mend_item_inserts() { raw_sql("DROP TRIGGER fail_item_insert"); }

    // The filters on their leading entries and the detail lists filled from
    // their tables, as after start-up; then the listing built.
    void start_up()
    {
        const std::pair<forms::ComboBox*, const char*> filters[] = { { &f.Combo1, listing::kAllCategories },
            { &f.Combo20, listing::kAllCompanies }, { &f.Combo21, listing::kAllBuildings },
            { &f.Combo22, listing::kAllOperatingStates } };
        for (const auto& [filter, leading] : filters) {
            filter->clear();
            filter->add_item(leading);
            filter->set_text(leading, forms::FireEvents::No);
        }
        for (auto fill : { lookups::FillTemplateCombo, lookups::FillCategoryCombo, lookups::FillOpStatusCombo,
                 lookups::FillCostCenterCombo, lookups::FillDepPercentCombo, lookups::FillDepPeriodCombo,
                 lookups::FillCurrencyCombo, lookups::FillBuildingCombo, lookups::FillFloorCombo,
                 lookups::FillLineCombo, lookups::FillStateCombo, lookups::FillCountryCombo,
                 lookups::FillParentItemCombo, lookups::FillUnitCombos })
            fill();
        companies({});
        // The building and status fillers leave their filters on the leading
        // entries too.
        listing::RefreshListing();
        driver.clear_boxes();
    }

    // The manufacturer list as the contacts add-in would fill it.
    void companies(const std::vector<std::string>& names)
    {
        f.Combo9.clear();
        f.Combo9.add_item(" ");
        for (const auto& name : names)
            f.Combo9.add_item(name);
    }

    // Selects (and so loads) the listing entry of an identifier.
    void select(const std::string& id)
    {
        for (int i = 0; i < f.List1.list_count(); ++i)
            if (f.List1.list(i).starts_with(id + ":")) {
                f.List1.set_list_index(i, forms::FireEvents::Yes);
                return;
            }
        FAIL() << id << " is not listed";
    }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> result;
        for (int i = 0; i < f.List1.list_count(); ++i)
            result.push_back(f.List1.list(i));
        return result;
    }

    const forms::Control* focused() const { return f.active_control(); }

    std::vector<std::string> box_titles() const
    {
        std::vector<std::string> titles;
        for (const auto& box : driver.boxes())
            titles.push_back(box.title);
        return titles;
    }
};

}
