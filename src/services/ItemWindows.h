#pragma once

// A window that shows or acts on one item follows the item registry as
// every such window does: the window closes when its item goes, and keeps
// the new identifier when the item is renamed.
//
//   services::FollowItemOfWindow<frmZoom>(
//       [] { return forms::instance<frmZoom>().Text1.text(); },
//       [](const std::string& newId) { ... });

#include <functional>
#include <string>

#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "services/ItemRegistry.h"

namespace services {

// `held` answers the window's item, asked only while the window is loaded;
// `renamed` takes the item's new identifier.
template<typename Window>
void FollowItemOfWindow(std::function<std::string()> held, std::function<void(const std::string&)> renamed)
{
    FollowItems<Window>([held = std::move(held), renamed = std::move(renamed)](const ItemChange& change) {
        if (!forms::is_loaded<Window>() || !change.concerns(held()))
            return;
        if (change.removed())
            vb::skip_on_error([] { forms::instance<Window>().unload(); });
        else
            renamed(change.newId);
    });
}

}
