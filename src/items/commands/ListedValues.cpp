#include "items/commands/ListedValues.h"

#include "mainwindow/layout/frmMain.h"
#include "platform/vb/Strings.h"

namespace items {

namespace {

using mainwindow::frmMain;

// A detail list, the Equip column it fills and the table and column that
// hold its entries.
struct ListedColumn {
    forms::ComboBox frmMain::*combo;
    const char* equipColumn;
    const char* table;
    const char* listColumn;
};

const ListedColumn kListedColumns[] = {
    { &frmMain::Combo2, "e_Cat", "Class", "Class" },
    { &frmMain::Combo3, "e_Status", "OpStatus", "Op_Status" },
    { &frmMain::Combo10, "e_CostCenter", "CostCenters", "Account" },
    { &frmMain::Combo19, "e_Curr", "Curr", "CurrType" },
    { &frmMain::Combo8, "e_DepPer", "Dep", "Period" },
    { &frmMain::Combo12, "e_Bldg", "Building", "Building" },
    { &frmMain::Combo13, "e_Floor", "Floor", "Floor" },
    { &frmMain::Combo14, "e_Line", "Line", "Line" },
    { &frmMain::Combo15, "e_bldState", "State", "State" },
    { &frmMain::Combo16, "e_bldCountry", "Country", "Country" },
    { &frmMain::Combo4, "e_WidthUnit", "Units", "Unit" },
    { &frmMain::Combo5, "e_HeightUnit", "Units", "Unit" },
    { &frmMain::Combo6, "e_DepthUnit", "Units", "Unit" },
    { &frmMain::Combo7, "e_WeightUnit", "Units", "Unit" },
    { &frmMain::Combo18, "eTemplate", "eTemplate", "etName" },
};

std::string comparable(const std::string& text) { return vb::UCase(vb::Trim(text)); }

bool listed(const forms::ComboBox& combo, const std::string& value)
{
    for (int i = 0; i < combo.list_count(); ++i)
        if (comparable(combo.list(i)) == value)
            return true;
    return false;
}

}

std::vector<ListedValue> PickedListValues(const frmMain& f, const services::LoadedRow& loaded, bool isNew)
{
    std::vector<ListedValue> picked;
    for (const ListedColumn& c : kListedColumns) {
        const forms::ComboBox& combo = f.*c.combo;
        const std::string value = comparable(combo.text());
        if (value.empty() || !listed(combo, value))
            continue;
        const vb::Variant had = loaded.value(c.equipColumn);
        if (!isNew && !had.is_null() && comparable(vb::text_of(had)) == value)
            continue;
        picked.push_back({ c.table, c.listColumn, value });
    }
    return picked;
}

}
