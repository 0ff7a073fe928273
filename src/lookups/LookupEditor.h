#pragma once

namespace lookups {

class frmLookup;

// The lookup table editor's handlers, connected to every frmLookup.
void ConnectLookupEditor();

// Whether the account may add and delete lookup values: administrators, and
// regular accounts where the administrator allows it. An account whose
// settings could not be read may not. Viewing and picking need no right.
bool MayChangeLookups();

}
