#pragma once

namespace transfer {

class frmExport;

// Connects the export window's handlers; called once at start-up.
void ConnectExportWindow();

// The administration window's "DATA EXPORT": the main window's logo into the
// window (which loads it), then the window shown modally.
void ShowDataExport();

// The run behind the run button: the three checks, then the file written in
// one try; KD148 on any failure, which leaves an earlier file as it was. A
// character the file's code page cannot hold is written as the nearest one
// it has, and the closing box names the items so written.
void ExportData(frmExport& w);

}
