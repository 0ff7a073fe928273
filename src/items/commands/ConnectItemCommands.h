#pragma once

namespace items {

// Connects the item commands to the main window: ADD, COPY, EDIT, ABORT,
// SAVE, DELETE and the listing's Delete key. Call once before the main
// window is first touched.
void ConnectItemCommands();

}
