#pragma once

namespace transfer {

class frmImport;

// Connects the import window's handlers; called once at start-up.
void ConnectImportWindow();

// The administration window's data-import button: the format list filled
// with its one entry, the main window's logo copied in, the window modal.
void ShowDataImport();

// Reads the file named in the path box in the chosen mode, each line checked
// and stored before the next is read. True when the file was read to its
// end, whatever became of its lines; false after a file failure, reported.
bool Import_Equipment(frmImport& w);

// The run behind the run button.
void RunImport(frmImport& w);

}
