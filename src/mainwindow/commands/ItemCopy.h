#pragma once

namespace mainwindow {

// The copy window opened for the shown item: its seven financial boxes
// ticked and shown when the account may see financial data, else unticked
// and hidden (so they can never be ticked); the logo; shown modal.
void OpenItemCopyWindow();

// The copy button: opens the copy window while an item is shown and an
// entry selected.
void CopyShownItem();

}
