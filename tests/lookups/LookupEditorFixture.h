#pragma once

#include "lookups/ConnectLookups.h"
#include "lookups/LookupRequest.h"
#include "lookups/frmLookup.h"

#include "listing/ListingFixture.h"
#include "platform/dao/Database.h"
#include "platform/forms/RowSource.h"
#include "platform/forms/Windows.h"
#include "services/DataControlRows.h"

#include <functional>
#include <string>
#include <vector>

namespace lookups::testing {

// The main window with its lookup buttons and the editor over a temporary
// site; an administrator whose settings were read.
class LookupEditorFixture : public listing::testing::ListingFixture {
protected:
    LookupEditorFixture()
    {
        lookup_request() = {};
        ConnectLookups();
        services::InstallDataControlRows();
        services::state().account.gAccessLevel = "2";
        services::state().settings.gSettingsLoaded = true;
    }
    ~LookupEditorFixture() override
    {
        forms::set_row_source_opener(nullptr);
        lookup_request() = {};
    }

    forms::CommandButton& button(const std::string& name)
    {
        return dynamic_cast<forms::CommandButton&>(*f.find(name));
    }
    forms::ComboBox& combo(const std::string& name) { return dynamic_cast<forms::ComboBox&>(*f.find(name)); }

    // Clicks the main window's lookup button (enabled or not) with a script
    // for the editor while it is shown.
    void open(const std::string& buttonName, std::function<void(frmLookup&)> script)
    {
        driver.on_modal("frmLookup", [script](forms::Form& form) { script(static_cast<frmLookup&>(form)); });
        button(buttonName).on_click();
    }

    // The values the grid shows, header row left out.
    static std::vector<std::string> grid_values(const frmLookup& w)
    {
        std::vector<std::string> values;
        for (int row = 1; row < w.MSFlexGrid1.rows(); ++row)
            values.push_back(w.MSFlexGrid1.text_matrix(row, 0));
        return values;
    }

    // Makes the row that shows `value` the grid's current row.
    static void select(frmLookup& w, const std::string& value)
    {
        for (int row = 1; row < w.MSFlexGrid1.rows(); ++row) {
            if (w.MSFlexGrid1.text_matrix(row, 0) == value) {
                w.MSFlexGrid1.set_row(row);
                w.MSFlexGrid1.set_col(0);
                return;
            }
        }
        ADD_FAILURE() << "no row shows '" << value << "'";
    }

    std::vector<std::string> column(const std::string& sql)
    {
        std::vector<std::string> values;
        auto db = dao::OpenDatabase(equipment_db());
        for (auto rs = db.OpenRecordset(sql); !rs.Eof(); rs.MoveNext())
            values.push_back(vb::text_of(rs.Fields(0L).Value()));
        db.Close();
        return values;
    }

    std::vector<std::string> box_titles() const
    {
        std::vector<std::string> titles;
        for (const auto& box : driver.boxes())
            titles.push_back(box.title);
        return titles;
    }
};

}
