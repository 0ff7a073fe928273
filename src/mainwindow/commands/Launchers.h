#pragma once

#include <string>

namespace mainwindow {

// The reports button: the report picker with the reports the account may
// run, their count, the logo and the "Maximize output screen." box from the
// stored "KD_RPMax" (ticked only when it reads as 1; the box stores its own
// state back), shown modal.
void ShowReportPicker();

// The e-mail button: while an item is shown and an entry selected, the
// e-mail window takes the entry, the logo and the fade strips and is shown
// modal; when the e-mail add-in is not installed the "Missing Add-In" box
// comes instead.
void MailShownItem();

// The help document for the account: "mainad.pdf" for a system
// administrator, "main.pdf" for every other account, under the program
// folder's "helpkd".
std::string HelpDocumentPath();
// The help button: opens that document with its viewer; a missing document
// or viewer gives no message.
void ShowHelp();

}
