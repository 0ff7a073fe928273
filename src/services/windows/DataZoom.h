#pragma once

#include <functional>
#include <string>

namespace services {

class frmDataZoom;

// Connects the data-zoom window's own handlers: load (the band picture of
// the main window), resize (layout), activate (the length counter), copy,
// write back and close. Every handler skips a failing statement.
void ConnectDataZoom(frmDataZoom& f);

// The layout for the window's outer size: the text box stretched, the
// buttons at the bottom right 660 twips apart, the labels under the box.
void LayoutDataZoom(frmDataZoom& f);

// The length counter: the number of characters of the text, then
// " characters." (there is no singular).
std::string DataLengthCaption(const std::string& text);

// Shows a text in the window, modal, as every opener does.
void ShowDataZoom(const std::string& text);

// Where the write-back button puts the edited text: the report editor's SQL
// box, which the report editor installs (it lives in a subsystem above this
// one). Until it does, the button only closes the window.
void set_sql_write_back(std::function<void(const std::string&)> target);

}
