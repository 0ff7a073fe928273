/*
 * Connects the lookup editor, then the lookup buttons, then the lookup fields.
 */
#include "lookups/ConnectLookups.h"

#include "lookups/LookupButtons.h"
#include "lookups/LookupEditor.h"
#include "lookups/LookupFields.h"

namespace lookups {

void ConnectLookups()
{
    ConnectLookupEditor();
    ConnectLookupButtons();
    FollowLookupFields();
}

}
