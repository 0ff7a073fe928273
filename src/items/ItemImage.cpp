#include "items/ItemImage.h"

#include "items/EquipRecord.h"
#include "items/ItemEditState.h"
#include "items/PendingImageZoom.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win/WindowsServices.h"

#include <algorithm>

namespace items {

namespace {

constexpr forms::Twips kMinimumZoomWidth = 2800;
constexpr forms::Twips kMinimumZoomHeight = 1650;

// What the main window's frame takes in height beyond what it takes in
// width: the caption bar, which the zoom window needs as well.
forms::Twips caption_allowance(const forms::Form& f)
{
    const double frame_height = f.height() - f.scale_height();
    const double frame_width = f.width() - f.scale_width();
    return static_cast<forms::Twips>(vb::round_half_even(frame_height - frame_width));
}

void size_zoom_window(frmBigLogo& zoom, forms::Twips allowance)
{
    vb::skip_on_error([&] { zoom.set_width(zoom.Image1.width() + 120); });
    vb::skip_on_error([&] { zoom.set_height(zoom.Image1.height() + allowance + 410); });
    vb::skip_on_error([&] { zoom.set_width(std::max(zoom.width(), kMinimumZoomWidth)); });
    vb::skip_on_error([&] { zoom.set_height(std::max(zoom.height(), kMinimumZoomHeight)); });
}

}

void ZoomItemImage()
{
    auto& f = mainwindow::main_window();
    if (vb::Trim(f.List1.text()).empty())
        return; // no item selected
    forms::Twips allowance = 0;
    vb::skip_on_error([&] { allowance = caption_allowance(f); });
    auto& zoom = forms::instance<frmBigLogo>();
    vb::skip_on_error([&] { zoom.Image1.set_picture(f.Image3.picture()); });
    size_zoom_window(zoom, allowance);
    vb::skip_on_error([&] { zoom.show(forms::Modal::Yes); });
}

void DeleteItemImage()
{
    vb::skip_on_error(
        [] { mainwindow::main_window().Text19.set_text(kNoImageAssigned, forms::FireEvents::Yes); });
    edit_state().gImagePath.clear();
}

std::string ImagePathFor(const std::string& fileName, const UncLookup& uncPath)
{
    const std::string drive = vb::UCase(vb::Trim(vb::Left(fileName, 2)));
    std::string network = "~";
    vb::skip_on_error([&] { network = uncPath(drive); }); // a failed look-up counts as none
    if (network != "~")
        return network + vb::Mid(vb::UCase(vb::Trim(fileName)), 3);
    return vb::UCase(fileName);
}

void BrowseItemImage()
{
    auto& f = mainwindow::main_window();
    auto& dialog = f.cd1;
    bool shown = vb::skip_on_error([&] {
        dialog.set_init_dir(f.Text19.text());
        dialog.set_file_name(kImagePatterns);
        // A description without a pattern: the preset file name narrows the list.
        dialog.set_filter("IMAGE FILES");
        dialog.set_dialog_title("Select Image File:");
        dialog.show_open();
    });
    if (!shown || vb::UCase(vb::Trim(dialog.file_name())) == kImagePatterns)
        return; // cancelled
    vb::skip_on_error(
        [&] { f.Text19.set_text(ImagePathFor(dialog.file_name(), win::GetUncPath), forms::FireEvents::Yes); });
}

}
