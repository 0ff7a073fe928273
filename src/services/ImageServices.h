#pragma once

#include "platform/forms/Picture.h"

#include <functional>

namespace services {

// The attachments and images windows belong to a subsystem above the item
// records, the main window's commands and the item views, which all open
// them. That subsystem installs its openers here at start, so no lower
// layer depends on it.
struct ImageServices {
    // The image zoom window on a picture, modal.
    std::function<void(const forms::Picture& picture)> ShowImageZoom;
    // The attachments of the main window's item, modal. While the item is
    // edited the add, remove and save commands follow the account's rights;
    // otherwise the window only lists and opens.
    std::function<void(bool editing)> ShowAttachments;
    // The image browser over the main window's filters, modal.
    std::function<void()> ShowImageBrowser;
};

// Until the attachments subsystem installs its openers, nothing opens.
ImageServices& image_services();

}
