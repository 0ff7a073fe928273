#pragma once

namespace reports {

class frmRepQuery;

// What the main window's reports button does: lists the reports the
// account may run, shows their count and the logo, checks "Maximize output
// screen." from the per-user setting (a change stores the setting back) and
// shows the picker modal.
void OpenReportPicker();

// The run command (button, Enter, double click): runs the selected report
// and opens the output window; nothing without a selection.
void RunSelectedReport(frmRepQuery& f);

// Checks the picker's box from the per-user setting KD_RPMax: checked when
// its leading number is 1.
void CheckMaximiseFromSetting(frmRepQuery& f);

void ConnectReportPicker(frmRepQuery& f);

}
