#pragma once

#include <vector>

#include "platform/vb/Variant.h"

namespace vb {

// A 1-based list of values without keys, as handed between the host and the
// add-ins (`R_PATH`, `Author`, `Register`, ...). Held by Variant as an Object.
class Collection : public Object {
public:
    void Add(Variant item);
    // Raises Error 9 "Subscript out of range" outside 1..Count.
    const Variant& Item(long index) const;
    long Count() const { return static_cast<long>(m_items.size()); }
    // Raises Error 9 outside 1..Count; later items move down by one.
    void Remove(long index);

private:
    void check(long index) const;

    std::vector<Variant> m_items;
};

}
