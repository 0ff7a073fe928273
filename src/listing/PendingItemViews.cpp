/*
 * Supplies the initial item view hooks, held in one shared object that callers can alter through
 * the returned reference.
 */
#include "listing/PendingItemViews.h"

#include "listing/ItemViewHooks.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Strings.h"

namespace listing {

void PendingShowSearchItemPrompt()
{
    // The answer is not returned: callers find it in gSearchItemId.
    item_view_hooks().gSearchItemId = vb::Trim(forms::InputBox("Enter Equipment Identification (ID):", "Item Search"));
}

void PendingShowItemDetails(const std::string&) { }

ItemViewHooks& item_view_hooks()
{
    static ItemViewHooks hooks { PendingShowSearchItemPrompt, PendingShowItemDetails, {} };
    return hooks;
}

}
