#pragma once

#include <functional>
#include <string>

#include "platform/forms/Types.h"

namespace settings {

// The tool windows the administration window opens belong to subsystems
// built above this one; each installs its opener here at start-up. A
// launcher whose window is not installed does nothing.
struct AdminToolWindows {
    std::function<void()> ShowAlertConditions;   // frmAlerts
    std::function<void()> ShowDataExport;        // frmExport
    std::function<void()> ShowDataImport;        // frmImport, its format list "Mivo export file"
    std::function<void()> ShowReportingOptions;  // frmReports
    std::function<void(const std::string& activeLocation, const std::string& backupLocation)>
        ShowBackupRestore;                       // frmBackup
    std::function<void()> ShowDefaults;          // frmDefaults, given the display settings
    std::function<void()> ShowDepreciationSetup; // frmDepreciationTypes
    std::function<void()> ShowOperatingClasses;  // frmOpStates
    std::function<void()> ShowBulkDelete;        // frmBulkDelete
    std::function<void()> ShowStartupSizing;     // frmSizing
    std::function<void()> ShowSummaryReport;     // frmSummary

    // The defaults window's own services: the back colour of one of its
    // colour previews (Picture5 to Picture9; painting one loads the window
    // hidden), and the filling of its two start-up lists.
    std::function<void(int picture, forms::Color colour)> SetColourPreview;
    std::function<void()> LoadStartupFilterLists;
};

AdminToolWindows& admin_tool_windows();

}
