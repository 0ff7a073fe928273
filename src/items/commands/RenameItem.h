#pragma once

namespace items {

// The rename window's OK: gives the shown item the identifier typed in the
// rename window, in the add-in's own tables and in the sibling add-ins'
// files, then logs and confirms the change, closes the window and shows the
// item under its new identifier. Refuses an identifier that is taken or
// holds a colon, or one that the item or an item above it names as its
// parent (the item would be its own ancestor); a file that cannot be changed leaves every file as it was
// and is reported (KD327), with the window left open.
void RenameItem();

}
