#include "items/commands/ListedValues.h"

#include "mainwindow/layout/frmMain.h"
#include "services/PickedEntry.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Strings.h"

namespace items {

namespace {

using mainwindow::frmMain;

// A detail list, the Equip column it fills, the table and column that hold
// its entries, and what it holds in the user's words.
struct ListedColumn {
    const forms::ComboBox* combo;
    const char* equipColumn;
    const char* table;
    const char* listColumn;
    const char* holds;
};

std::vector<ListedColumn> listed_columns(const frmMain& f)
{
    return {
        { &f.Combo2, "e_Cat", "Class", "Class", "category" },
        { &f.Combo3, "e_Status", "OpStatus", "Op_Status", "operating status" },
        { &f.Combo10, "e_CostCenter", "CostCenters", "Account", "cost center" },
        { &f.Combo19, "e_Curr", "Curr", "CurrType", "currency" },
        { &f.Combo8, "e_DepPer", "Dep", "Period", "depreciation frequency" },
        { &f.Combo12, "e_Bldg", "Building", "Building", "building" },
        { &f.Combo13, "e_Floor", "Floor", "Floor", "floor" },
        { &f.Combo14, "e_Line", "Line", "Line", "line" },
        { &f.Combo15, "e_bldState", "State", "State", "state or province" },
        { &f.Combo16, "e_bldCountry", "Country", "Country", "country" },
        { &f.Combo4, "e_WidthUnit", "Units", "Unit", "unit" },
        { &f.Combo5, "e_HeightUnit", "Units", "Unit", "unit" },
        { &f.Combo6, "e_DepthUnit", "Units", "Unit", "unit" },
        { &f.Combo7, "e_WeightUnit", "Units", "Unit", "unit" },
        { &f.Combo18, "eTemplate", "eTemplate", "etName", "template" },
    };
}

}

std::vector<ListedValue> PickedListValues(const frmMain& f, const services::LoadedRow& had)
{
    std::vector<ListedValue> picked;
    for (const ListedColumn& c : listed_columns(f)) {
        const std::string value = services::PickedEntry(*c.combo);
        if (value.empty())
            continue;
        const vb::Variant kept = had.value(c.equipColumn);
        if (!kept.is_null() && services::ComparableText(vb::text_of(kept)) == value)
            continue;
        picked.push_back({ c.table, c.listColumn, value, c.holds, vb::Trim(c.combo->text()) });
    }
    return picked;
}

void ShowRemovedListValue(const ListedValue& removed)
{
    forms::MsgBox("The " + removed.list + " \"" + removed.shown
            + "\" was removed from its list by another user since it was picked. Nothing was saved. Pick another "
            + removed.list + " and save again.",
        forms::vbExclamation | forms::vbOKOnly, "Changed by Another User");
}

}
