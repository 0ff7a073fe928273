#include "lookups/ConnectLookups.h"

#include "lookups/LookupButtons.h"
#include "lookups/LookupEditor.h"

namespace lookups {

void ConnectLookups()
{
    ConnectLookupEditor();
    ConnectLookupButtons();
}

}
