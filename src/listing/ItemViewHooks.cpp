/*
 * Holds the one shared set of hooks, preset to do nothing.
 */
#include "listing/ItemViewHooks.h"

namespace listing {

ItemViewHooks& item_view_hooks()
{
    static ItemViewHooks hooks { [] {}, [](const std::string&) {}, {} };
    return hooks;
}

}
