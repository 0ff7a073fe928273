#pragma once

// One use of a sibling add-in's class: a fresh object, the site path handed
// over first when one is set, then the caller's calls; the object is let go
// when the pointer is.

#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/com/ComObject.h"
#include "platform/vb/Strings.h"

#include <memory>

namespace siblings {

template<typename Interface>
std::shared_ptr<Interface> CreateSiblingWithSite(const char* progId)
{
    auto sibling = com::create<Interface>(progId);
    const std::string& sitePath = services::state().paths.gSitePath;
    if (!vb::Trim(sitePath).empty())
        sibling->SetOverride(sitePath, services::OverrideCode());
    return sibling;
}

// The identifier of the item the main window shows, as the siblings know it.
std::string ShownItemId();

}
