#pragma once

namespace mainwindow {

// Blanks every detail field ("" in the text boxes, the blank entry in the
// lists) and the item's thumbnail in the header (the no-image picture), and
// leaves the mode as it is.
void ClearDetails();

// Opens the detail fields for ADD, COPY or EDIT (as the item edit state says)
// and closes the listing filters and the window's other commands.
void SetEditMode();

// Closes the detail fields again, reopens the filters and the commands every
// account has, and ends with the account's rights.
void SetViewMode();

}
