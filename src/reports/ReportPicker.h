#pragma once

namespace reports {

class frmRepQuery;

// The run command (button, Enter, double click): runs the selected report
// and opens the output window; nothing without a selection.
void RunSelectedReport(frmRepQuery& f);

// Checks the picker's box from the per-user setting KD_RPMax: checked when
// its leading number is 1.
void CheckMaximiseFromSetting(frmRepQuery& f);

void ConnectReportPicker(frmRepQuery& f);

}
