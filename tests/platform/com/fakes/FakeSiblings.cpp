/*
 * Wraps a collection as an object variant for FakeInventory to record.
 */
#include "platform/com/fakes/FakeSiblings.h"

#include "platform/vb/Collection.h"

namespace com::fakes {

vb::Variant FakeInventory::as_object(const std::shared_ptr<vb::Collection>& c)
{
    return vb::Variant::object(c);
}

}
