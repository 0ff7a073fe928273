#pragma once

// Finding an entry of a sorted list box or combo box by halving the list:
// a list of a large register's items holds hundreds of thousands of
// entries, and a follower that looks for one must not read them all.

#include "platform/forms/ListItems.h"

#include <string>
#include <string_view>

namespace forms {

// The first entry that does not sort before `key` in a list kept in the
// sorted lists' order; the count of entries when every one does.
template<typename List>
int sorted_lower_bound(const List& list, std::string_view key)
{
    int low = 0;
    int high = list.list_count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (list_order_less(list.list(middle), key))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// The entry equal to `text` without regard to case, or -1.
template<typename List>
int sorted_find_exact(const List& list, std::string_view text)
{
    const int at = sorted_lower_bound(list, text);
    return at < list.list_count() && equal_ignoring_case(list.list(at), text) ? at : -1;
}

}
