#pragma once

namespace mainwindow {

// Scrolls the detail pane so that the control that has just received the
// focus (the main window's active control) is fully visible: its top edge on
// the viewport's top edge when it lay above, its bottom edge 90 twips above
// the viewport's bottom edge when it lay below. A control already in view
// moves nothing.
void ScrollFieldIntoView();

// Shows or hides the detail content, the pane of the item's fields; hidden,
// the pane says "No item selected". The header's thumbnail of the item goes
// with it, so no item's picture stands beside that text, and the picture of
// the item loaded last comes back with its fields; DELETE, COPY, EDIT and
// RENAME follow it (ApplyItemCommandRights). The scroll bar and the
// attachments, template and zoom buttons are the callers' to set.
void SetDetailContentVisible(bool visible);

// Shows or hides the card of an item as a whole: the detail content (with
// DELETE, COPY, EDIT and RENAME, SetDetailContentVisible), its scroll bar
// and the attachments, template and zoom buttons. A button that acts on an
// item is enabled only while one is shown, whatever path left none shown.
void SetItemCardShown(bool shown);

}
