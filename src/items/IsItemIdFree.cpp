/*
 * Folds the registry's lookup into a number: only Free gives 1.
 */
#include "items/IsItemIdFree.h"

#include "services/ItemRegistry.h"

namespace items {

std::int16_t IsItemIdFree(const std::string& id)
{
    return services::LookUpItemId(id) == services::ItemIdLookup::Free ? 1 : 0;
}

}
