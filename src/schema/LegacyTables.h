#pragma once

#include "schema/TableShape.h"

// Objects of the oldest supported layout, which the first upgrade step moves
// and removes. Only their names matter to the upgrade; the sizes are those of
// the files as they were shipped then.
namespace schema::legacy {

// The cost centre before it was widened to 40 characters.
inline constexpr ColumnShape kOldCostCenter = text("e_CostCenter", 30, true);

// Equip columns that the manufacturer link to the contacts add-in replaced,
// in the order the first step drops them.
inline constexpr ColumnShape kDroppedEquipColumns[] = {
    text("Linked", 1, true),
    text("e_Manufact", 50, true),
    text("e_Address1", 50, true),
    text("e_Address2", 50, true),
    text("e_City", 50, true),
    text("e_State", 50, true),
    text("e_Zip", 30, true),
    text("e_Country", 50, true),
    text("e_Telephone", 30, true),
    text("e_AltPhone", 30, true),
    text("e_Fax", 30, true),
    text("e_Pager", 30, true),
    text("e_Cell", 30, true),
    text("e_Web", 100, true),
    text("e_Mail", 100, true),
};

// Administration flags before they moved to the settings database.
inline constexpr ColumnShape kControlsColumns[] = {
    text("SysClose", 10, true),
    text("ChgLookup", 10, true),
    text("RegAddCopy", 10, true),
    text("RegEdit", 10, true),
    text("RegDel", 10, true),
    text("ReadPrint", 10, true),
    text("Financial", 10, true),
};
inline constexpr TableShape kControls { "Controls", kControlsColumns };

// The manufacturer list and item links that the contacts add-in took over.
inline constexpr ColumnShape kMfgColumns[] = {
    text("MFG_Name", 50, true),
    text("MFG_Address", 50, true),
    text("MFG_Phone", 30, true),
};
inline constexpr TableShape kMfg { "MFG", kMfgColumns };

inline constexpr ColumnShape kVenLinkColumns[] = {
    text("eID", 25, true),
    text("VenID", 25, true),
};
inline constexpr TableShape kVenLink { "venLink", kVenLinkColumns };

// Report header settings of the configuration database.
inline constexpr ColumnShape kEKeysColumns[] = {
    text("Variable", 30, true),
    text("Value", 255, true),
};
inline constexpr TableShape kEKeys { "EKeys", kEKeysColumns };

}
