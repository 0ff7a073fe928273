#include "attachments/WindowDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Image.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/Picture.h"
#include "platform/forms/PictureBox.h"
#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"

namespace attachments::design {

void load_pictures(const std::vector<std::pair<forms::Control*, std::string>>& table)
{
    const std::string folder = vb::join_stored_path(vb::app_path(), "pictures");
    for (const auto& [control, file] : table)
        vb::skip_on_error([&] {
            forms::Picture picture = forms::load_picture(vb::join_stored_path(folder, file));
            if (auto* button = dynamic_cast<forms::CommandButton*>(control))
                button->set_picture(std::move(picture));
            else if (auto* box = dynamic_cast<forms::PictureBox*>(control))
                box->set_picture(std::move(picture));
            else if (auto* image = dynamic_cast<forms::Image*>(control))
                image->set_picture(std::move(picture));
        });
}

}
