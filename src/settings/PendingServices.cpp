#include "settings/PendingServices.h"

namespace settings::pending {


void LoadReportOptions() { }
void LoadReplacementTags() { }

void SetColourPreview(int, forms::Color) { }
void LoadStartupFilterLists() { }

void ShowAlertConditions() { }
void ShowDataExport() { }
void ShowDataImport() { }
void ShowReportingOptions() { }
void ShowBackupRestore(const std::string&, const std::string&) { }
void ShowDefaults() { }
void ShowDepreciationSetup() { }
void ShowOperatingClasses() { }
void ShowBulkDelete() { }
void ShowStartupSizing() { }
void ShowSummaryReport() { }

}
