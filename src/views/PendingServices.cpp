#include "views/PendingServices.h"

#include "items/PendingImageZoom.h"
#include "mainwindow/layout/PendingTemplateWindow.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Picture.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"

#include <algorithm>

namespace views {

namespace {

// The image window as the item windows size it: the picture's natural size
// plus the frame, at least 2800 x 1650.
void zoom_image(const forms::Picture& picture)
{
    auto& main = mainwindow::main_window();
    const forms::Twips allowance = (main.height() - main.scale_height()) - (main.width() - main.scale_width());
    auto& zoom = forms::instance<items::frmBigLogo>();
    vb::skip_on_error([&] { zoom.Image1.set_picture(picture); });
    vb::skip_on_error([&] { zoom.set_width(std::max<forms::Twips>(zoom.Image1.width() + 120, 2800)); });
    vb::skip_on_error([&] { zoom.set_height(std::max<forms::Twips>(zoom.Image1.height() + allowance + 410, 1650)); });
    vb::skip_on_error([&] { zoom.show(forms::Modal::Yes); });
}

}

ItemWindowServices& item_window_services()
{
    static ItemWindowServices services {
        [](const AttachmentButtons&) {},
        zoom_image,
    };
    return services;
}

void LoadTemplateFields(const std::string&)
{
    forms::instance<mainwindow::frmTemplate>();
}

}
