/*
 * Keeps the one LookupRequest that all callers share, created on first use.
 */
#include "lookups/LookupRequest.h"

namespace lookups {

LookupRequest& lookup_request()
{
    static LookupRequest request;
    return request;
}

}
