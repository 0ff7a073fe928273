/*
 * Holds the single hook set, created empty on the first call.
 */
#include "items/commands/SiblingLinkHooks.h"

namespace items {

SiblingLinkHooks& sibling_link_hooks()
{
    static SiblingLinkHooks hooks;
    return hooks;
}

}
