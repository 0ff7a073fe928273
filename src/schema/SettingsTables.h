#pragma once

#include <string_view>

#include "schema/TableShape.h"

// The two delivered settings tables: eSecurity, the one-row table of
// gESecdf.mdb, and eConfig, the one-row table of qMain.mdb.
namespace schema::tables {

struct DeliveredValue {
    ColumnShape column;
    std::string_view value; // the delivered row's value
};

// Flags are "1" or "0"; Text 10 so that an older file's flag values move in
// unchanged, whatever their form. Colours are decimal colour numbers (red in
// the lowest byte); the grid shows black text on white cells under grey
// headings until an administrator sets its own.
inline constexpr DeliveredValue kESecurityRow[] = {
    { text("SysClose", 10, true), "0" },
    { text("AccPost", 10, true), "0" },
    { text("ShowUPD", 10, true), "1" },
    { text("RegAdd", 10, true), "1" },
    { text("RegEdit", 10, true), "1" },
    { text("RegTemp", 10, true), "1" },
    { text("RegDel", 10, true), "0" },
    { text("PrintOK", 10, true), "1" },
    { text("IPLinks", 10, true), "1" },
    { text("ShowFin", 10, true), "0" },
    { text("MaxScreen", 10, true), "0" },
    { text("PPBypass", 10, true), "0" },
    { text("Links", 10, true), "1" },
    { text("CatBreak", 10, true), "1" },
    { text("CatTrans", 10, true), "0" },
    { text("RunRep", 10, true), "1" },
    { text("RepType", 10, true), "0" },
    { text("RepHeader", 255, true), "" },
    { text("OutBG", 10, true), "16777215" },
    { text("OutBG2", 10, true), "12632256" },
    { text("OutFG", 10, true), "0" },
    { text("OutFG2", 10, true), "0" },
    { text("RepBG", 10, true), "8421504" },
    { text("OutFont", 5, true), "8" },
    { text("OutCellWidth", 10, true), "2500" },
    { text("StartLock", 5, true), "0" },
    { text("StartupCat", 50, true), " ALL CATEGORIES" },
    { text("StartupBldg", 50, true), " ALL BUILDINGS" },
};

// "$APP" stands for the program folder; a folder may be 255 characters long.
inline constexpr DeliveredValue kEConfigRow[] = {
    { text("ActiveDB", 255, true), "$APP" },
    { text("BackupDB", 255, true), "$APP" },
};

}
