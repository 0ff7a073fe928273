#include "items/commands/ListedValues.h"

#include "mainwindow/layout/frmMain.h"
#include "services/PickedEntry.h"

namespace items {

namespace {

using mainwindow::frmMain;

// A detail list, the Equip column it fills and the table and column that
// hold its entries.
struct ListedColumn {
    const forms::ComboBox* combo;
    const char* equipColumn;
    const char* table;
    const char* listColumn;
};

std::vector<ListedColumn> listed_columns(const frmMain& f)
{
    return {
        { &f.Combo2, "e_Cat", "Class", "Class" },
        { &f.Combo3, "e_Status", "OpStatus", "Op_Status" },
        { &f.Combo10, "e_CostCenter", "CostCenters", "Account" },
        { &f.Combo19, "e_Curr", "Curr", "CurrType" },
        { &f.Combo8, "e_DepPer", "Dep", "Period" },
        { &f.Combo12, "e_Bldg", "Building", "Building" },
        { &f.Combo13, "e_Floor", "Floor", "Floor" },
        { &f.Combo14, "e_Line", "Line", "Line" },
        { &f.Combo15, "e_bldState", "State", "State" },
        { &f.Combo16, "e_bldCountry", "Country", "Country" },
        { &f.Combo4, "e_WidthUnit", "Units", "Unit" },
        { &f.Combo5, "e_HeightUnit", "Units", "Unit" },
        { &f.Combo6, "e_DepthUnit", "Units", "Unit" },
        { &f.Combo7, "e_WeightUnit", "Units", "Unit" },
        { &f.Combo18, "eTemplate", "eTemplate", "etName" },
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
        picked.push_back({ c.table, c.listColumn, value });
    }
    return picked;
}

}
