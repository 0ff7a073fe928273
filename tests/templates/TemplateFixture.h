/*
 * Prepares a site for template tests and reads back what they did. A test writes titles and values
 * straight into the database, runs a script inside the modal template window, then compares
 * database rows, window boxes and message titles as plain strings. The main window, the account
 * and the edit mode are shared by the whole process, so they are set anew for each test.
 */
#pragma once

#include "templates/ConnectTemplates.h"
#include "templates/TemplateWindow.h"
#include "templates/frmTempClip.h"
#include "templates/frmTemplate.h"

#include "items/EquipmentSite.h"
#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Strings.h"
#include "support/JoinedRows.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace templates::testing {

using Rows = std::array<std::string, kTemplateRows>;

// The main window showing item PUMP-01 with template PUMPS over a temporary
// site, the template windows connected, an administrator whose settings were
// read.
class TemplateFixture : public keldor::testing::EquipmentSite {
protected:
    TemplateFixture()
    {
        ConnectTemplates();
        auto& s = services::state();
        s.account.gAccessLevel = "2";
        s.account.gUserName = "jsmith";
        s.settings.gSettingsLoaded = true;
        mainwindow::edit_mode_state().gEditMode = "EDIT";
        show_item("PUMP-01", "FEED PUMP", "PUMPS");
    }
    ~TemplateFixture() override
    {
        // The edit mode and the clock outlive the fixture; a value left here would leak into the
        // next test.
        mainwindow::edit_mode_state().gEditMode = "";
        vb::set_clock(nullptr);
    }

    mainwindow::frmMain& f = mainwindow::main_window();

    // What the main window's identifier, description and template fields show.
    void show_item(const std::string& id, const std::string& desc, const std::string& templateName)
    {
        // Set without events, so the main window's own change handlers do not run while the item
        // is put in place.
        f.Text1.set_text(id, forms::FireEvents::No);
        f.Text2.set_text(desc, forms::FireEvents::No);
        f.Combo18.clear();
        // The blank entry is there even when templateName is empty, in which case it is the only
        // one and nothing is selected.
        f.Combo18.add_item(" ");
        if (!templateName.empty()) {
            list_template(templateName);
            f.Combo18.add_item(templateName);
            f.Combo18.set_text(templateName, forms::FireEvents::No);
        }
    }

    // The template list holds what the main window's template field offers.
    void list_template(const std::string& templateName)
    {
        // Showing the same template twice must not list it twice.
        if (rows("SELECT etName FROM eTemplate WHERE etName = ?", { templateName }).empty())
            execute("INSERT INTO eTemplate (etName) VALUES (?)", { templateName });
    }

    // Only inserts. A test that redefines a template deletes its old rows first.
    void define(const std::string& templateName, const std::vector<std::pair<std::string, std::string>>& titles)
    {
        for (const auto& [num, title] : titles)
            execute("INSERT INTO UTemplate (uTemplate, FieldNum, FieldTitle) VALUES (?, ?, ?)",
                { templateName, num, title });
    }
    // Does not ask whether the field has a title, so a test can store a value for an untitled one.
    void store(const std::string& templateName, const std::string& id,
        const std::vector<std::pair<std::string, std::string>>& values)
    {
        for (const auto& [num, value] : values)
            execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES (?, ?, ?, ?)",
                { templateName, id, num, value });
    }

    // Every row of a query as "a|b|c", in rowid order.
    std::vector<std::string> rows(const std::string& sql, const dao::Params& params = {})
    {
        return test_support::joined_rows(equipment_db(), sql, params);
    }
    // Reads the database and not the window, so it tells what was really saved, one "PUMPS|1|230"
    // for each value.
    std::vector<std::string> values_of(const std::string& id)
    {
        return rows("SELECT uTemplate, FieldNum, FieldValue FROM TemplateValue WHERE eID = ?", { id });
    }
    std::vector<std::string> titles_of(const std::string& templateName)
    {
        return rows("SELECT FieldNum, FieldTitle FROM UTemplate WHERE uTemplate = ?", { templateName });
    }

    static frmTemplate& window() { return forms::instance<frmTemplate>(); }
    // Rows count from 1 as on the window, the array from 0: row 1 lands at index 0.
    static Rows titles(const frmTemplate& w)
    {
        Rows r;
        for (int row = 1; row <= kTemplateRows; ++row)
            r.at(row - 1) = w.TitleBox(row).text();
        return r;
    }
    static Rows values(const frmTemplate& w)
    {
        Rows r;
        for (int row = 1; row <= kTemplateRows; ++row)
            r.at(row - 1) = w.ValueBox(row).text();
        return r;
    }
    // Builds an expected column: filled({ { 2, "RED" } }) has RED at index 1 and empty strings
    // elsewhere. A row outside 1 to kTemplateRows throws from at().
    static Rows filled(std::initializer_list<std::pair<int, std::string>> cells, const std::string& rest = "")
    {
        Rows r;
        r.fill(rest);
        for (const auto& [row, text] : cells)
            r.at(row - 1) = text;
        return r;
    }

    // Opens the window as an opener does, runs the script while it is shown,
    // and closes it unless the script did.
    void open(TemplateOpening opening, const std::function<void(frmTemplate&)>& script)
    {
        // Registered before the window opens, because OpenTemplateWindow shows it modally and the
        // script runs inside that call. The handler holds its own copy of the script.
        driver.on_modal("frmTemplate", [script](forms::Form& form) {
            auto& w = static_cast<frmTemplate&>(form);
            script(w);
            if (w.loaded() && w.visible())
                w.unload();
        });
        // The template is the one the main window shows at this moment, so show_item has to come
        // before open to change it.
        OpenTemplateWindow(f.Combo18.text(), opening);
    }

    // Titles of the boxes the driver has recorded, in its order, since the last clear_boxes.
    std::vector<std::string> box_titles() const
    {
        std::vector<std::string> titles;
        for (const auto& box : driver.boxes())
            titles.push_back(box.title);
        return titles;
    }
};

}
