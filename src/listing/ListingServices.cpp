/*
 * Keeps the one DisplaySettings object that all callers share and change.
 */
#include "listing/ListingServices.h"

namespace listing {

DisplaySettings& display_settings()
{
    static DisplaySettings settings;
    return settings;
}

}
