/*
 * Holds one row per lookup table, so that the editor can serve them all with the same code. A row
 * joins the kind's name to its list, its three statements, the main window's filler and, for four
 * kinds, a test by the sibling add-ins. find_lookup_kind turns the name in gLookupKind into a row,
 * from which the editor takes the list, the filler and the sibling test.
 */
#include "lookups/LookupKinds.h"

#include "lookups/Fillers.h"
#include "siblings/inuse/InUseChecks.h"

#include <iterator>

namespace lookups {

namespace {

using List = services::LookupList;

// MayDelete calls the check and, when it reports a use, shows the sentence and refuses. These
// objects come before kKinds because its rows store their addresses.
const SiblingUse kCurrencyUse { siblings::IsCurrencyInUse,
    "You cannot delete this currency type since it is currently being used by another add-in." };
const SiblingUse kUnitUse { siblings::IsUnitInUse,
    "You cannot delete this unit type since it is currently being used by another add-in." };
const SiblingUse kCostCenterUse { siblings::IsCostCenterInUse,
    "You cannot delete this cost center since it is currently being used by another add-in." };
const SiblingUse kBuildingUse { siblings::IsBuildingInUse,
    "You cannot delete this building since it is currently being used by another add-in." };

// Kind and table names differ in places: "Category" is the Class table, "CostCenter" is
// CostCenters. Items hold units in four columns, so the Units test repeats the marker four times
// and the value has to be bound to each. The Template statement removes only the eTemplate row;
// DeleteValue clears the two dependent tables. A new kind needs its row here, or the editor can
// neither reload nor announce it.
const LookupKind kKinds[] = {
    { "CurrType", List::Currency,
        "INSERT into Curr (CurrType) values('__%__')", "DELETE CurrType from Curr where CurrType = '__%__'",
        "SELECT * from Equip where e_Curr = '__%__'", FillCurrencyCombo, &kCurrencyUse },
    { "DepPeriod", List::DepreciationPeriod,
        "INSERT into Dep (Period) values('__%__')", "DELETE Period from Dep where Period = '__%__'",
        "SELECT * from Equip where e_DepPer = '__%__'", FillDepPeriodCombo, nullptr },
    { "Units", List::Unit,
        "INSERT into Units (Unit) values('__%__')", "DELETE Unit from Units where Unit = '__%__'",
        "SELECT * from Equip where e_WidthUnit = '__%__' or e_HeightUnit = '__%__' or e_WeightUnit = '__%__' or "
        "e_DepthUnit = '__%__'",
        FillUnitCombos, &kUnitUse },
    { "Category", List::Category,
        "INSERT into Class (Class) values('__%__')", "DELETE Class from Class where Class = '__%__'",
        "SELECT * from Equip where e_Cat = '__%__'", FillCategoryCombo, nullptr },
    { "OpStatus", List::OperatingStatus,
        "INSERT into OpStatus (Op_Status) values('__%__')",
        "DELETE Op_Status from OpStatus where Op_Status = '__%__'", "SELECT * from Equip where e_Status = '__%__'",
        FillOpStatusCombo, nullptr },
    { "CostCenter", List::CostCenter,
        "INSERT into CostCenters (Account) values('__%__')",
        "DELETE Account from CostCenters where Account = '__%__'",
        "SELECT * from Equip where e_CostCenter = '__%__'", FillCostCenterCombo, &kCostCenterUse },
    { "Building", List::Building,
        "INSERT into Building (Building) values('__%__')",
        "DELETE Building from Building where Building = '__%__'", "SELECT * from Equip where e_Bldg = '__%__'",
        FillBuildingCombo, &kBuildingUse },
    { "Floor", List::Floor,
        "INSERT into Floor (Floor) values('__%__')", "DELETE Floor from Floor where Floor = '__%__'",
        "SELECT * from Equip where e_Floor = '__%__'", FillFloorCombo, nullptr },
    { "Line", List::Line,
        "INSERT into Line (Line) values('__%__')", "DELETE Line from Line where Line = '__%__'",
        "SELECT * from Equip where e_Line = '__%__'", FillLineCombo, nullptr },
    { "State", List::State,
        "INSERT into State (State) values('__%__')", "DELETE State from State where State = '__%__'",
        "SELECT * from Equip where e_BldState = '__%__'", FillStateCombo, nullptr },
    { "Template", List::Template,
        "INSERT into eTemplate (etName) values('__%__')", "DELETE * from eTemplate where etName = '__%__'",
        "SELECT * from Equip where eTemplate = '__%__'", FillTemplateCombo, nullptr },
    { "Country", List::Country,
        "INSERT into Country (Country) values('__%__')", "DELETE Country from Country where Country = '__%__'",
        "SELECT * from Equip where e_BldCountry = '__%__'", FillCountryCombo, nullptr },
};

}

// Compares the whole name, case included, so "units" does not find "Units". The pointer leads to
// static data: it stays valid and must not be freed.
const LookupKind* find_lookup_kind(const std::string& kind)
{
    for (const LookupKind& entry : kKinds)
        if (kind == entry.kind)
            return &entry;
    return nullptr;
}

}
