#pragma once

#include <cstdint>
#include <string>

#include "services/OptionRecords.h"

namespace services {

// The host's folders, R_PATH items 1 to 8.
struct HostPaths {
    std::string gPathItem1;
    std::string gReminderPath;
    std::string gMailPath;
    std::string gLogPath;
    std::string gUserDbPath;     // folder of g_udat.mdb
    std::string gSystemDbPath;   // folder of g_sdat.mdb
    std::string gCompanyInfoPath;
    std::string gSitePath;       // when not blank, wins over the configured folders
};

// The signed-in account, R_USER items 1 to 17.
struct AccountInfo {
    std::string gUserAccount;
    std::string gUserName;
    std::string gUserTitle;
    std::string gUserClass;
    std::string gUserItem5;
    std::string gUserItem6;
    std::string gUserItem7;
    std::string gUserItem8;
    std::string gUserItem9;
    std::string gUserItem10;
    std::string gUserItem11;
    std::string gUserWorkPhone;
    std::string gUserCellPhone;
    std::string gAccessLevel;     // "0" read-only, "1" regular, "2" system administrator
    double gUserItem15 { 0 };     // a date serial; the zero date until the host sends one
    std::string gUserEMail;
    std::string gAllowMultiInstance; // "0" forbids a second instance
};

// The host's settings, R_FLAG items 1 to 11, and the site identifier derived
// from the site name.
struct HostFlags {
    std::string gFlagItem1;
    std::string gFlagItem2;
    std::string gFlagItem3;
    std::string gFlagItem4;
    std::uint8_t gRemindersDisabled { 0 };
    std::uint8_t gReadOnlyMayRemind { 0 };
    std::uint8_t gCalendarMode { 0 };
    std::string gReminderDays;
    std::string gFlagItem9;
    std::string gDateFormat;  // the host's preferred date picture
    std::string gSiteName;
    std::int32_t gSiteId { 0 };
};

// The folders the running add-in works in: gEInfo.mdb and gESecdf.mdb lie in
// gDataPath.
struct DataLocations {
    std::string gDataPath;
    std::string gBackupPath;
};

// The data folders the sibling add-ins report about themselves; blank means
// the sibling is not installed.
struct AddInFolders {
    std::string gContactsDataPath;
    std::string gInventoryDataPath;
    std::string gMaintenanceDataPath;
    std::string gPasswordDataPath;
    std::string gPurchasingDataPath;
    std::string gNotifyProgramPath;
    std::string gNotifyDataPath;
};

// Everything the process shares between its windows and operations. The host
// context is written only by clsMain; every clsMain object of the process
// reads and writes the same values.
struct SharedState {
    HostPaths paths;
    AccountInfo account;
    HostFlags flags;
    DataLocations data;
    AddInFolders folders;
    AdminOptions admin;
    KeyOptions keys;
    DepreciationOptions depreciation;
    MailOptions mail;
    SettingsLoadState settings;

    // The pending start request: the listing entry of the item the start-up
    // opens on, "" for the first item.
    std::string gAlertItemId;
    // Back colours of the inactive and the active section button.
    std::string gSectionColor;
    std::string gSectionActiveColor;
    // The regional short-date format begins with the month (-1 true, 0 false).
    std::int16_t gMonthFirst { 0 };
    // The user was told that the host's log did not take a line, and it has
    // taken none since.
    bool gLogFailureTold { false };
};

SharedState& state();

// Back to the values of a fresh process (tests).
void reset_state();

}
