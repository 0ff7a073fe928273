/*
 * Keeps a growing list of values addressed from 1, turning each checked index into a zero-based
 * vector position.
 */
#include "platform/vb/Collection.h"

#include "platform/vb/Error.h"

namespace vb {

void Collection::Add(Variant item) { m_items.push_back(std::move(item)); }

const Variant& Collection::Item(long index) const
{
    // Must run first: an index of 0 would otherwise become position -1.
    check(index);
    return m_items[static_cast<std::size_t>(index - 1)];
}

void Collection::Remove(long index)
{
    check(index);
    m_items.erase(m_items.begin() + (index - 1));
}

void Collection::check(long index) const
{
    if (index < 1 || index > Count())
        raise(errc::kSubscriptOutOfRange, "Subscript out of range");
}

}
