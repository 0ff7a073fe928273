/*
 * Holds the steps the item windows share: dressing a window in the main window's pictures, opening
 * the zoom and attachment windows, showing an item's picture, and starting and closing a window
 * for another program. Most steps run in a skip of their own, so one failure does not keep the
 * next step from being tried. The data folder and the image path go into shared state.
 */
#include "views/ViewWindows.h"

#include "services/AmbiguousPaths.h"
#include "services/DataLocations.h"
#include "services/Databases.h"
#include "services/EndProgram.h"
#include "services/ImageServices.h"
#include "services/SharedState.h"
#include "services/windows/DataZoom.h"
#include "services/windows/WindowDesign.h"

#include "items/ItemEditState.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Image.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Variant.h"
#include "platform/vb/Strings.h"
#include "platform/win/WindowsServices.h"

namespace views::detail {

// A failure abandons the rest of the statement passed in, so steps that must each be tried need a
// call each.
void skip(const std::function<void()>& statement) { vb::skip_on_error(statement); }

void ShowImageZoom(const forms::Picture& picture)
{
    // Calling an empty std::function throws, so the opener is tested first.
    if (const auto& show = services::image_services().ShowImageZoom)
        skip([&] { show(picture); });
}

void ShowAttachments(bool editing)
{
    if (const auto& show = services::image_services().ShowAttachments)
        skip([&] { show(editing); });
}

void TakeFadePicture(forms::PictureBox& fade)
{
    skip([&] { fade.set_picture(mainwindow::main_window().picFade.picture()); });
}

void TakeHeaderLogo(forms::PictureBox& logo)
{
    skip([&] { logo.set_picture(mainwindow::main_window().Picture1.picture()); });
}

void MoveTitleForLargeFonts(forms::PictureBox& title, float left, float top)
{
    if (!services::window_design::LargeFonts())
        return;
    skip([&] { title.set_top(top); });
    skip([&] { title.set_left(left); });
}

void ZoomOnClick(forms::Label& caption, std::function<std::string()> value)
{
    // The value is fetched at each click, not when the caption is connected, so the zoom shows the
    // text of that moment. Whatever the callable refers to must live as long as the handler.
    caption.on_click = [value = std::move(value)] {
        std::string text;
        skip([&] { text = value(); });
        services::ShowDataZoom(text);
    };
}

void ShowInFront(forms::Form& window)
{
    skip([&] { window.show(); });
    // Top-most lifts the window above those of other programs; taking it off again leaves it in
    // front without pinning it there.
    skip([&] { win::SetTopMost(window, -1); });
    skip([&] { win::SetTopMost(window, 0); });
}

void CloseAndEndProgram(forms::Form& window)
{
    skip([&] { window.unload(); });
    // Being loaded is not enough to keep the process: the main window may be loaded unseen just
    // because its pictures were taken.
    for (const forms::Form* form : forms::loaded_forms())
        if (form != &window && form->loaded() && form->visible())
            return; // another window of the add-in is open: the process goes on
    services::EndProgram();
}

bool UseActiveDataFolder(const vb::FailureReport& report)
{
    // "ERROR" stands for failure, so a lookup that throws and one that answers "ERROR" end alike,
    // and gDataPath is written only on success.
    std::string folder = "ERROR";
    skip([&] { folder = services::GetActiveDbPath(); });
    if (folder != "ERROR") {
        services::state().data.gDataPath = folder;
        return true;
    }
    vb::retry_state().gLastError = "Keldor: 76: Path not found: no data folder is set for the item database "
                                   "(ActiveDB of eConfig in " + services::ConfigDbPath() + ")";
    vb::ErrorReport(report);
    return false;
}

void ShowItemPicture(forms::Image& image, const vb::Variant& storedPath)
{
    const auto& main = mainwindow::main_window();
    const std::string stored = vb::text_of(storedPath);
    // The trimmed path serves the empty test and the loading, while gImagePath keeps the stored
    // text with its blanks. A path of three blanks counts as no picture.
    const std::string path = vb::Trim(stored);
    if (path.empty()) {
        items::edit_state().gImagePath = "";
        skip([&] { image.set_picture(main.Image1.picture()); });
        return;
    }
    items::edit_state().gImagePath = stored;
    // The placeholder goes in first, so it is still there when the path is ambiguous or the load
    // below fails.
    skip([&] { image.set_picture(main.Image2.picture()); });
    if (services::TellIfAmbiguous(path))
        return; // the camera stays
    skip([&] { image.set_picture(forms::load_picture(path)); });
}

void ShowRowPicture(forms::Image& image, dao::Recordset& row)
{
    vb::Variant stored;
    // Only the reading of the field is guarded here; when it fails, gImagePath is left untouched.
    try {
        stored = row.Fields("Image").Value();
    } catch (const vb::Error&) {
        skip([&] { image.set_picture(mainwindow::main_window().Image2.picture()); });
        return;
    }
    ShowItemPicture(image, stored);
}

std::string ParentIdentifier(const std::string& text)
{
    // "P-100: Main pump: spare" gives "P-100", and a text that starts with the colon gives an
    // empty identifier.
    const auto colon = text.find(':');
    return vb::Trim(colon == std::string::npos ? text : text.substr(0, colon));
}

}
