#pragma once

namespace items {

// Connects the item tools to the main window: RENAME (and the rename
// window's own handlers), the manufacturer details button, the four date
// calendars and the tool bar's calendar, the image field's BROWSE and DELETE
// and the thumbnail's zoom. Call once before the main window is first
// touched.
void ConnectItemTools();

}
