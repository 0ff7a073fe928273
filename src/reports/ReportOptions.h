#pragma once

#include <string>

namespace reports {

class frmReports;

// Whether a stored RepType means the own header: its leading number is 1.
bool MeansOwnHeader(const std::string& repType);

// Reads the stored report header setting and puts it into effect for every
// printout; a failed read (KD316) leaves the setting in effect.
void LoadReportOptions();

// The reporting options window, modal with the main window's logo; only an
// administrator reaches it.
void ShowReportingOptions();

// The window's handlers.
void BrowseHeaderImage(frmReports& f);
void ViewOwnHeader(frmReports& f);
void SaveReportOptions(frmReports& f);

}
