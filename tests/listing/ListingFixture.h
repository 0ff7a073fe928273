#pragma once

#include "items/EquipmentSite.h"
#include "listing/ConnectListing.h"
#include "listing/Filters.h"
#include "mainwindow/layout/frmMain.h"
#include "mainwindow/layout/EditModeState.h"

#include <string>
#include <vector>

namespace listing::testing {

// The main window with the listing's handlers, over a temporary site.
class ListingFixture : public keldor::testing::EquipmentSite {
protected:
    ListingFixture()
    {
        mainwindow::edit_mode_state().gEditMode = "";
        ConnectListing();
        // A built tree groups by building, as after start-up.
        f.cboSortType.clear();
        f.cboSortType.add_item("BY BUILDING");
        f.cboSortType.set_text("BY BUILDING", forms::FireEvents::No);
    }
    ~ListingFixture() override { mainwindow::edit_mode_state().gEditMode = ""; }

    mainwindow::frmMain& f = mainwindow::main_window();

    std::vector<std::string> entries() const
    {
        std::vector<std::string> result;
        for (int i = 0; i < f.List1.list_count(); ++i)
            result.push_back(f.List1.list(i));
        return result;
    }

    static std::vector<std::string> entries_of(const forms::ComboBox& combo)
    {
        std::vector<std::string> result;
        for (int i = 0; i < combo.list_count(); ++i)
            result.push_back(combo.list(i));
        return result;
    }

    // Gives a filter its leading entry and the values, and chooses `text`
    // without running its Click ("" leaves nothing chosen).
    static void set_filter(forms::ComboBox& filter, const char* leading, const std::vector<std::string>& values,
        const std::string& text)
    {
        filter.clear();
        filter.add_item(leading);
        for (const auto& value : values)
            filter.add_item(value);
        if (!text.empty())
            filter.set_text(text, forms::FireEvents::No);
    }

    // All four filters on their leading entries, as after start-up.
    void leading_filters()
    {
        set_filter(f.Combo1, kAllCategories, {}, kAllCategories);
        set_filter(f.Combo20, kAllCompanies, {}, kAllCompanies);
        set_filter(f.Combo21, kAllBuildings, {}, kAllBuildings);
        set_filter(f.Combo22, kAllOperatingStates, {}, kAllOperatingStates);
    }
};

}
