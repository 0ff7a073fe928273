#include "lookups/LookupFields.h"

#include "items/ItemEditState.h"
#include "listing/Filters.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"
#include "services/LookupLists.h"
#include "services/PickedEntry.h"

namespace lookups {

namespace {

using mainwindow::frmMain;
using services::LookupList;

constexpr const char* kBlank = " ";

services::LookupListBox box_of(const LookupField& field) { return { field.combo, field.list, field.blank }; }

// What the fields show of a stored item (the one shown, or the one being
// edited) keeps a value it holds, though it left the lists: the item still
// holds it. A copy or a new item holds nothing yet.
bool shown_item_holds(const LookupField& field, const std::string& chosen)
{
    return services::RowHolds(items::edit_state().gLoadedItem, field.equipColumn, chosen);
}

void follow(const services::LookupChange& change)
{
    if (!forms::is_loaded<frmMain>())
        return;
    for (const LookupField& field : lookup_fields(mainwindow::main_window())) {
        services::FollowInBox(box_of(field), change,
            [&field](const std::string& chosen) { return shown_item_holds(field, chosen); });
    }
}

}

std::vector<LookupField> lookup_fields(frmMain& f)
{
    return {
        { &f.Combo2, "e_Cat", LookupList::Category, nullptr },
        { &f.Combo3, "e_Status", LookupList::OperatingStatus, kBlank },
        { &f.Combo10, "e_CostCenter", LookupList::CostCenter, kBlank },
        { &f.Combo19, "e_Curr", LookupList::Currency, kBlank },
        { &f.Combo8, "e_DepPer", LookupList::DepreciationPeriod, kBlank },
        { &f.Combo12, "e_Bldg", LookupList::Building, kBlank },
        { &f.Combo13, "e_Floor", LookupList::Floor, kBlank },
        { &f.Combo14, "e_Line", LookupList::Line, kBlank },
        { &f.Combo15, "e_bldState", LookupList::State, kBlank },
        { &f.Combo16, "e_bldCountry", LookupList::Country, kBlank },
        { &f.Combo4, "e_WidthUnit", LookupList::Unit, kBlank },
        { &f.Combo5, "e_HeightUnit", LookupList::Unit, kBlank },
        { &f.Combo6, "e_DepthUnit", LookupList::Unit, kBlank },
        { &f.Combo7, "e_WeightUnit", LookupList::Unit, kBlank },
        { &f.Combo18, "eTemplate", LookupList::Template, kBlank },
    };
}

void FollowLookupFields()
{
    services::FollowLookups<frmMain>(follow);
    forms::connect<frmMain>([](frmMain& f) {
        // A field is picked from only while the item is edited, when it is
        // unlocked: the list is caught up as it drops down or takes the focus.
        for (const LookupField& field : lookup_fields(f))
            services::CatchUpOnUse(box_of(field), false);
    });
}

}
