/*
 * Prepares a complete, valid depreciation request, so that a test changes just the part it is
 * about. The main window is filled without firing events, and the template's field values go into
 * the database. Tests then either click the main window's button or call `loaded_window`, which
 * skips the button's checks. Windows, clock and workbook folder are global, so the destructor
 * resets them.
 */
#pragma once

#include <string>
#include <vector>

#include "depreciation/ConnectDepreciation.h"
#include "depreciation/frmDepreciation.h"
#include "depreciation/frmDepreciationTypes.h"
#include "items/EquipmentSite.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Dates.h"
#include "platform/xlsx/Excel.h"
#include "services/SharedState.h"

namespace depreciation::testing {

// A temporary site with the depreciation windows connected, a fixed clock,
// and an item in the main window whose template carries a useful life and
// a salvage value.
class DepreciationFixture : public keldor::testing::EquipmentSite {
protected:
    DepreciationFixture()
    {
        // Windows are reset before anything is connected, so that nothing an earlier test put into
        // the main window survives into this one.
        forms::reset_windows();
        ConnectDepreciation();
        xlsx::register_excel();
        xlsx::set_workbook_folder((root / "workbooks").string());
        // A date value counts days, so adding 0.5 makes it noon on 20 March 2024.
        vb::set_clock([] { return vb::DateSerial(2024, 3, 20) + 0.5; });
        services::state().flags.gDateFormat = "MM/dd/yyyy";
        // SQL doubles the quote, so the template's name is PUMP'S, which also puts an apostrophe
        // through the queries under test.
        execute("INSERT INTO UTemplate (uTemplate, FieldNum, FieldTitle) VALUES ('PUMP''S', '3', 'USEFUL LIFE')");
        execute("INSERT INTO UTemplate (uTemplate, FieldNum, FieldTitle) VALUES ('PUMP''S', '4', 'Salvage Value')");
        set_template_values("4", "100");
        execute("INSERT INTO Equip (e_ID, e_Desc) VALUES ('P-1', 'Feed pump')");
        auto& m = main();
        m.Text1.set_text("P-1", forms::FireEvents::No);
        m.Text2.set_text("Feed pump", forms::FireEvents::No);
        m.Text7.set_text("01/15/2024", forms::FireEvents::No);
        m.Text20.set_text("01/15/2024", forms::FireEvents::No);
        m.Text11.set_text("1000", forms::FireEvents::No);
        choose(m.Combo18, "PUMP'S");
        choose(m.Combo8, "MONTH");
        choose(m.Combo11, "10%");
    }

    ~DepreciationFixture() override
    {
        forms::reset_windows();
        vb::set_clock({});
        xlsx::set_workbook_folder("");
    }

    // Chooses an entry of a list field, adding it first when missing.
    static void choose(forms::ComboBox& combo, const std::string& entry)
    {
        // An entry already listed is selected in place, so repeated calls add no duplicates; the
        // comparison is exact, case included.
        for (int i = 0; i < combo.list_count(); ++i)
            if (combo.list(i) == entry) {
                combo.set_list_index(i, forms::FireEvents::No);
                return;
            }
        combo.add_item(entry);
        combo.set_list_index(combo.list_count() - 1, forms::FireEvents::No);
    }

    static mainwindow::frmMain& main() { return mainwindow::main_window(); }
    static services::DepreciationOptions& options() { return services::state().depreciation; }

    // Replaces all stored values, so it can be called again within a test without leaving two rows
    // for one field. P-1 alone gets values.
    void set_template_values(const std::string& life, const std::string& salvage)
    {
        execute("DELETE FROM TemplateValue");
        execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('PUMP''S', 'P-1', '3', ?)",
            { life });
        execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('PUMP''S', 'P-1', '4', ?)",
            { salvage });
    }

    // The depreciation window loaded, as the button's first touch does it.
    frmDepreciation& loaded_window()
    {
        // The start date goes in first because the window builds its schedule as it loads.
        options().gDepStartDate = main().Text20.text();
        return forms::instance<frmDepreciation>();
    }

    std::vector<std::string> row(const forms::FlexGrid& g, int r) const
    {
        std::vector<std::string> cells;
        for (int c = 0; c < g.cols(); ++c)
            cells.push_back(g.text_matrix(r, c));
        return cells;
    }

    std::string key(const std::string& name)
    {
        auto db = dao::OpenDatabase(equipment_db());
        auto rs = db.OpenRecordset("SELECT Val FROM Keys WHERE Key = ?", { name });
        // The text for a missing key keeps it apart from one stored with an empty value; the end
        // of the recordset is tested before the field is read.
        std::string value = rs.Eof() ? "<missing>" : vb::text_of(rs["Val"]);
        rs.Close();
        db.Close();
        return value;
    }
};

}
