#pragma once

namespace siblings {

// Asks each sibling add-in for its folders and keeps them in AddInFolders:
// the data folders of contacts, inventory, maintenance, password store and
// purchasing (trimmed), and the e-mail add-in's program and data folders (as
// answered). A sibling that cannot be created or does not answer leaves its
// fields as they were. Reports and logs nothing.
void LocateAddIns();

}
