#pragma once

#include <string>

namespace admintools {

class frmBackup;

// Connects the backup window's handlers; called once at start-up.
void ConnectBackupWindow();

// The administration window's backup command: the main window's logo and
// the two folders (trimmed and upper-cased by the caller) into the window,
// which is then shown modally.
void ShowBackupRestore(const std::string& activeFolder, const std::string& backupFolder);

// The perform button: a backup, or a restore that ends the program once the
// live file has been replaced. A failure shows its reason in a critical box
// and leaves the window open and the files as they were.
void PerformActivity(frmBackup& w);

}
