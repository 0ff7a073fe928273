#pragma once

#include <string>

#include "platform/forms/Picture.h"

namespace settings {

class frmAdmin;

// Connects the administration window's events: its load step, the option
// boxes that edit the switches at once, save, close, the two folder
// pickers, the repair and the launchers of the administration tools.
// Every command skips a failing statement and goes on with the next.
void ConnectAdminWindow(frmAdmin& f);

// The save command: validates the two folder boxes, saves, and rebuilds the
// main window's category filter and listing whether the save worked or not.
void SaveCommand(frmAdmin& f);

// The close command: drops what was not saved by reloading the options.
void CloseCommand(frmAdmin& f);

// The options load, keeping the main window's lock box as it was.
void ReloadAdminOptions();

// Opens the window modal with the logo given. The options are loaded
// first, every time: the window shows what is stored, however it was
// unloaded and whatever another copy of the program stored meanwhile. A
// load that fails is reported, and the window still opens, for the repair
// and the backup.
void ShowAdminWindow(const forms::Picture& logo);

// The folder pickers: true for the active database (GEINFO.MDB), false for
// the backup (GEINFO.BAK).
void PickFolder(frmAdmin& f, bool active);

// The folder a box names: the program folder for "$APP", else the box's text;
// trimmed, in its own spelling.
std::string FolderOfBox(const std::string& boxText);

}
