/*
 * Provides the sizing and picture helpers that the windows share. Pictures are looked up by file
 * name under the program's folder and handed to the control by its actual type; a failure on the
 * way is skipped, so a window still opens without its picture.
 */
#include "services/windows/WindowDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Image.h"
#include "platform/forms/Picture.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Screen.h"
#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"

namespace services::window_design {

bool LargeFonts() { return forms::screen().twips_per_pixel_x() == 12; }

void keep_chart_readable(forms::Form& window, forms::Twips around_width, forms::Twips around_height)
{
    const forms::Twips width = kLeastChartWidth + around_width;
    const forms::Twips height = kLeastChartHeight + around_height;
    // With an AROUND_WIDTH of 500 the least width is 6500: a window 5000 wide grows to it, one
    // 8000 wide stays. The height is handled apart, so that a failure in one leaves the other to
    // be set.
    vb::skip_on_error([&] {
        if (window.width() < width)
            window.set_width(width);
    });
    vb::skip_on_error([&] {
        if (window.height() < height)
            window.set_height(height);
    });
}

forms::Picture design_picture(const std::string& file)
{
    forms::Picture picture;
    // A failure in finding or loading the file leaves the default, empty picture to be returned.
    vb::skip_on_error([&] {
        const std::string folder = vb::join_stored_path(vb::app_path(), "pictures");
        picture = forms::load_picture(vb::resolve_path(vb::join_stored_path(folder, file)));
    });
    return picture;
}

void load_design_picture(forms::Control& control, const std::string& file)
{
    forms::Picture picture = design_picture(file);
    vb::skip_on_error([&] {
        // The control's type is found at run time; one that is none of these three is left
        // unchanged. An empty picture is set too, replacing what the control showed before.
        if (auto* button = dynamic_cast<forms::CommandButton*>(&control))
            button->set_picture(std::move(picture));
        else if (auto* box = dynamic_cast<forms::PictureBox*>(&control))
            box->set_picture(std::move(picture));
        else if (auto* image = dynamic_cast<forms::Image*>(&control))
            image->set_picture(std::move(picture));
    });
}

}
