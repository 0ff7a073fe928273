/*
 * Cuts a listing entry at its first colon, keeping surrounding blanks.
 */
#include "items/ListingEntry.h"

namespace items::detail {

std::string identifier_of_entry(const std::string& entry)
{
    return entry.substr(0, entry.find(':'));
}

}
