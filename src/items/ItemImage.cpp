/*
 * Handles the item's picture: zooming it, clearing its path and browsing for a new one. Browsing
 * and clearing both go through Text19 with its events fired, and a chosen file first passes
 * through ImagePathFor.
 */
#include "items/ItemImage.h"

#include "items/EquipRecord.h"
#include "items/ItemEditState.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win/WindowsServices.h"
#include "services/ImageServices.h"

namespace items {

void ZoomItemImage()
{
    auto& f = mainwindow::main_window();
    if (vb::Trim(f.List1.text()).empty())
        return; // no item selected
    // If the thumbnail cannot be read, the zoom is still requested, with a default-constructed
    // picture.
    forms::Picture picture;
    vb::skip_on_error([&] { picture = f.Image3.picture(); });
    vb::skip_on_error([&] { services::image_services().ShowImageZoom(picture); });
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
    // With "X:" on "\\srv\share", "x:\pics\a.bmp" gives "\\srv\share\pics\a.bmp": Mid counts from
    // 1, so 3 starts just after the colon.
    if (network != "~")
        return network + vb::Mid(vb::Trim(fileName), 3);
    return fileName;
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
    // The patterns are all capitals, so only the dialog's name needs upper-casing to compare. A
    // dialog that failed counts as a cancel.
    if (!shown || vb::UCase(vb::Trim(dialog.file_name())) == kImagePatterns)
        return; // cancelled
    vb::skip_on_error(
        [&] { f.Text19.set_text(ImagePathFor(dialog.file_name(), win::GetUncPath), forms::FireEvents::Yes); });
}

}
