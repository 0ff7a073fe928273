#pragma once

namespace mainwindow {
class frmMain;
}

namespace items {

// The fields the user types numbers into take whatever is typed or pasted,
// however long: SAVE refuses a number longer than its column with a word,
// where the box would cut it short into another number without one.
void KeepWholeNumbers(mainwindow::frmMain& f);

// SAVE: refuses the item while a field breaks a rule (identifier missing or
// with a colon, no category, an apostrophe in the image path, the item as its
// own parent, a new identifier already taken), turns the apostrophes typed
// into the text fields into backticks, stores the item and shows it again
// in view mode. A refused or failed save keeps edit mode and every field.
void SaveClick();

// Stores the item in the detail fields and, once it is stored, runs the
// closing steps: the category filter, view mode, the listing rebuilt with
// the item selected, the status notice, the log line, the alerts and the
// confirmation. False when nothing was stored (the identifier is taken, or
// the failure was reported as KD105).
bool SaveItem();

}
