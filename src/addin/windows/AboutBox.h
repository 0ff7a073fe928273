#pragma once

#include <string>

namespace addin {

class frmAbout;

// Connects the About box's own handlers: load (band picture, large-font
// shifts), close, and the web link.
void ConnectAboutBox(frmAbout& f);
void LoadAboutBox(frmAbout& f);

// The web link: opens the maker's web site through the host library, for a
// system administrator or when the administrator allows links to everyone;
// otherwise nothing happens. A failure is reported as KD700 and the box
// stays open.
void OpenMakerWebSite();

// The main window's About command: fills the box with the product, the
// account and the version, and shows it modal.
void ShowAboutBox();

// The access level in words, the level read as a number: "READ-ONLY",
// "REGULAR", "SYSTEM ADMINISTRATOR", "UNKNOWN" for anything else.
std::string AccessLevelName(const std::string& level);

}
