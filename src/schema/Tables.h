#pragma once

#include <iterator>

#include "schema/TableShape.h"

// The equipment database at its current version, one table per block, columns
// in the order their definitions append them.
namespace schema::tables {

// --- created by the upgrade steps --------------------------------------------

inline constexpr ColumnShape kKeysColumns[] = {
    text("Key", 30, true),
    text("Val", 40, true),
};
inline constexpr TableShape kKeys { "Keys", kKeysColumns };

inline constexpr ColumnShape kETemplateColumns[] = {
    text("etName", 25, false),
};
inline constexpr TableShape kETemplate { "eTemplate", kETemplateColumns };

inline constexpr ColumnShape kEAttachColumns[] = {
    text("eID", 25, false),
    text("AttachName", 50, false),
    memo("AttachPath", false),
    text("AttachPic", 1, false),
};
inline constexpr TableShape kEAttach { "eAttach", kEAttachColumns };

inline constexpr ColumnShape kUTemplateColumns[] = {
    text("uTemplate", 25, false),
    text("FieldNum", 2, false),
    text("FieldTitle", 30, true),
};
inline constexpr TableShape kUTemplate { "UTemplate", kUTemplateColumns };

inline constexpr ColumnShape kTemplateValueColumns[] = {
    text("uTemplate", 25, false),
    text("eID", 25, false),
    text("FieldNum", 2, false),
    text("FieldValue", 60, true),
};
inline constexpr TableShape kTemplateValue { "TemplateValue", kTemplateValueColumns };

inline constexpr ColumnShape kReportsColumns[] = {
    text("RepTitle", 80, true),
    memo("RepSQL", true),
    text("MinAccess", 1, true),
};
inline constexpr TableShape kReports { "Reports", kReportsColumns };

inline constexpr ColumnShape kDefaultsColumns[] = {
    text("dClass", 50, true),
    text("dOpSt", 50, true),
    text("dBld", 50, true),
    text("dFlr", 50, true),
    text("dLine", 50, true),
    text("dState", 50, true),
    text("dCty", 50, true),
    text("dDUOM", 15, true),
    text("dWUOM", 15, true),
    text("dCst", 40, true),
    text("dCurr", 50, true),
    text("dDepPer", 50, true),
    text("dDepFreq", 20, true),
};
inline constexpr TableShape kDefaults { "Defaults", kDefaultsColumns };

inline constexpr ColumnShape kAlertsColumns[] = {
    text("AlertUser", 255, true),
    text("AlertType", 255, true),
    text("AlertPr", 255, true),
};
inline constexpr TableShape kAlerts { "Alerts", kAlertsColumns };

inline constexpr ColumnShape kNotifyRulesColumns[] = {
    text("Account", 255, false),
    text("Rule", 30, true),
};
inline constexpr TableShape kNotifyRules { "NotifyRules", kNotifyRulesColumns };

// The tables the first step creates, in the order it creates them.
inline constexpr TableShape kV20Tables[] = {
    kKeys, kETemplate, kEAttach, kUTemplate, kTemplateValue, kReports,
};

// The columns the first step adds to Equip, in the order it adds them.
inline constexpr ColumnShape kV20EquipColumns[] = {
    text("ParentItem", 25, true),
    text("e_Water", 50, true),
    text("eTemplate", 25, true),
    text("eManufacturer", 80, true),
};

// The cost centre as it was rebuilt at 40 characters: the one column of the
// file with a default value (the empty text).
inline constexpr ColumnShape kCostCenter { "e_CostCenter", ColumnType::Text, 40, true, "\"\"" };

inline constexpr ColumnShape kOpState = text("OpState", 1, true);

// --- delivered ---------------------------------------------------------------

// Delivered lookup columns refuse the empty text: the lookup editor never
// stores one.
inline constexpr ColumnShape kOpStatusColumns[] = {
    text("Op_Status", 50, false),
    kOpState,
};
inline constexpr TableShape kOpStatus { "OpStatus", kOpStatusColumns };

inline constexpr ColumnShape kClassColumns[] = { text("Class", 50, false) };
inline constexpr ColumnShape kBuildingColumns[] = { text("Building", 50, false) };
inline constexpr ColumnShape kFloorColumns[] = { text("Floor", 50, false) };
inline constexpr ColumnShape kLineColumns[] = { text("Line", 50, false) };
inline constexpr ColumnShape kStateColumns[] = { text("State", 50, false) };
inline constexpr ColumnShape kCountryColumns[] = { text("Country", 50, false) };
inline constexpr ColumnShape kUnitsColumns[] = { text("Unit", 15, false) };
inline constexpr ColumnShape kCurrColumns[] = { text("CurrType", 50, false) };
inline constexpr ColumnShape kDepColumns[] = { text("Period", 20, false) };
inline constexpr ColumnShape kCostCentersColumns[] = { text("Account", 40, false) };

// The single-column lookup tables (OpStatus has a class column besides).
inline constexpr TableShape kLookupTables[] = {
    { "Class", kClassColumns },
    { "Building", kBuildingColumns },
    { "Floor", kFloorColumns },
    { "Line", kLineColumns },
    { "State", kStateColumns },
    { "Country", kCountryColumns },
    { "Units", kUnitsColumns },
    { "Curr", kCurrColumns },
    { "Dep", kDepColumns },
    { "CostCenters", kCostCentersColumns },
};

// Equip, one row per item: 45 columns, all accepting the empty text, since the
// item save, the import and the first upgrade step write '' into them.
inline constexpr ColumnShape kEquipColumns[] = {
    text("e_ID", 25, true),
    text("e_Desc", 50, true),
    text("e_Model", 50, true),
    text("e_Serial", 50, true),
    text("e_Cat", 50, true),
    text("e_Status", 50, true),
    text("e_Asset", 30, true),
    kCostCenter,
    text("e_Purchased", 15, true),
    text("e_Warranty", 15, true),
    text("e_DateInstalled", 15, true),
    text("e_DateRetired", 15, true),
    text("e_Purchase", 30, true),
    text("e_DepPercent", 4, true),
    text("e_DepPer", 20, true),
    text("e_Curr", 50, true),
    text("e_Electrical", 50, true),
    text("e_Vacuum", 50, true),
    text("e_Air", 50, true),
    text("e_Water", 50, true),
    text("e_Width", 15, true),
    text("e_WidthUnit", 15, true),
    text("e_Height", 15, true),
    text("e_HeightUnit", 15, true),
    text("e_Depth", 15, true),
    text("e_DepthUnit", 15, true),
    text("e_Weight", 15, true),
    text("e_WeightUnit", 15, true),
    memo("e_FacNotes", true),
    text("e_Bldg", 50, true),
    text("e_Floor", 50, true),
    text("e_Line", 50, true),
    text("e_Location", 50, true),
    text("e_BldAddress", 50, true),
    text("e_BldCity", 50, true),
    text("e_BldState", 50, true),
    text("e_BldZip", 30, true),
    text("e_BldCountry", 50, true),
    memo("Notes", true),
    text("ParentItem", 25, true),
    text("eManufacturer", 80, true),
    text("eTemplate", 25, true),
    memo("Image", true),
    text("Last_Updated", 30, true),
    text("Updated_By", 30, true),
};
inline constexpr TableShape kEquip { "Equip", kEquipColumns };
static_assert(std::size(kEquipColumns) == 45);

}
