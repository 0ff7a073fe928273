#pragma once

// Services of the subsystems above this one (attachments and images), which
// the item windows open. The subsystem that builds a
// service installs its own body here at start-up; until then the body is
// the smallest that keeps the program working.

#include <functional>
#include <string>

namespace forms {
class Picture;
}

namespace views {

// What the zoom window allows in the attachments window it opens: the
// change buttons hidden (shown false) or shown, with delete and add/save
// enabled by the account's rights.
struct AttachmentButtons {
    bool shown = false;
    bool mayDelete = false;
    bool mayEdit = false;

    bool operator==(const AttachmentButtons&) const = default;
};

struct ItemWindowServices {
    // Loads the attachments of the main window's item into the attachments
    // window, gives it the header logo and these buttons, and shows it modal.
    std::function<void(const AttachmentButtons&)> ShowAttachments;
    // The image zoom window on a picture, sized to it and modal.
    std::function<void(const forms::Picture&)> ShowImageZoom;
};
ItemWindowServices& item_window_services();


}
