#include "items/commands/ListedValues.h"

#include "mainwindow/layout/frmMain.h"
#include "platform/vb/Strings.h"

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

std::string comparable(const std::string& text) { return vb::UCase(vb::Trim(text)); }

bool listed(const forms::ComboBox& combo, const std::string& value)
{
    for (int i = 0; i < combo.list_count(); ++i)
        if (comparable(combo.list(i)) == value)
            return true;
    return false;
}

}

std::vector<ListedValue> PickedListValues(const frmMain& f, const services::LoadedRow& had)
{
    std::vector<ListedValue> picked;
    for (const ListedColumn& c : listed_columns(f)) {
        const forms::ComboBox& combo = *c.combo;
        const std::string value = comparable(combo.text());
        if (value.empty() || !listed(combo, value))
            continue;
        const vb::Variant kept = had.value(c.equipColumn);
        if (!kept.is_null() && comparable(vb::text_of(kept)) == value)
            continue;
        picked.push_back({ c.table, c.listColumn, value });
    }
    return picked;
}

}
