#include "views/PendingServices.h"

#include "platform/forms/Picture.h"
#include "platform/forms/Windows.h"
#include "services/ImageServices.h"

namespace views {

ItemWindowServices& item_window_services()
{
    // The attachments window decides its buttons from the account's rights
    // itself: it only needs to know whether the item is being edited.
    static ItemWindowServices services {
        [](const AttachmentButtons& buttons) {
            if (const auto& show = services::image_services().ShowAttachments)
                show(buttons.shown);
        },
        [](const forms::Picture& picture) {
            if (const auto& show = services::image_services().ShowImageZoom)
                show(picture);
        },
    };
    return services;
}

}
