/*
 * Shows a picture in a modal zoom window and answers that window's menus and Resize. The handlers
 * share one frmBigLogo, fetched through window(), and the check mark on menStretch is the record
 * of the current view, which Resize reads back. Copying takes the picture held by Image1, whereas
 * launching and refreshing go by gImagePath in the item edit state. Nearly every step on the
 * window has its own skip_on_error, so one that fails does not keep the next from running.
 */
#include "attachments/ImageZoom.h"

#include "attachments/frmBigLogo.h"

#include "items/ItemEditState.h"
#include "mainwindow/layout/Rights.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "services/AmbiguousPaths.h"

#include <algorithm>

namespace attachments {

namespace {

// These two bound the size on opening only; later resizing is held by kLowestHeight alone.
constexpr forms::Twips kMinimumWidth = 2800;
constexpr forms::Twips kMinimumHeight = 1650;
// At this height fit_to_window still computes a negative image height, 701 - 800 = -99, so there
// only the width follows the window.
constexpr forms::Twips kLowestHeight = 701;

frmBigLogo& window() { return forms::instance<frmBigLogo>(); }

void fit_to_window(frmBigLogo& w)
{
    // A size that comes out negative cannot be given to the image: skipped.
    vb::skip_on_error([&] { w.Image1.set_stretch(true); });
    // Takes off the same 120 that ShowImageZoom adds: a picture 5000 wide opens a window of 5120,
    // and stretching gives 5000 again.
    vb::skip_on_error([&] { w.Image1.set_width(w.width() - 120); });
    vb::skip_on_error([&] { w.Image1.set_height(w.height() - 800); });
}

}

forms::Twips CaptionAllowance(const forms::Form& f)
{
    const double frame_height = f.height() - f.scale_height();
    const double frame_width = f.width() - f.scale_width();
    return static_cast<forms::Twips>(vb::round_half_even(frame_height - frame_width));
}

void ShowImageZoom(const forms::Picture& picture)
{
    // Stays 0 if the main window cannot be measured, and the zoom window still opens.
    forms::Twips allowance = 0;
    vb::skip_on_error([&] { allowance = CaptionAllowance(mainwindow::main_window()); });
    frmBigLogo& w = window();
    // Has to precede the sizing, which reads the width and height Image1 takes from its picture.
    vb::skip_on_error([&] { w.Image1.set_picture(picture); });
    vb::skip_on_error([&] { w.set_width(w.Image1.width() + 120); });
    vb::skip_on_error([&] { w.set_height(w.Image1.height() + allowance + 410); });
    // Raises small results only: a 2000 x 900 picture with an allowance of 390 gives 2120 x 1700,
    // which becomes 2800 x 1700.
    vb::skip_on_error([&] { w.set_width(std::max(w.width(), kMinimumWidth)); });
    vb::skip_on_error([&] { w.set_height(std::max(w.height(), kMinimumHeight)); });
    vb::skip_on_error([&] { w.show(forms::Modal::Yes); });
}

void StretchImage()
{
    frmBigLogo& w = window();
    vb::skip_on_error([&] { w.menNormal.set_checked(false); });
    // Besides marking the menu, this makes later Resize events refit the image.
    vb::skip_on_error([&] { w.menStretch.set_checked(true); });
    fit_to_window(w);
}

void NormalSizeImage()
{
    frmBigLogo& w = window();
    vb::skip_on_error([&] { w.menNormal.set_checked(true); });
    vb::skip_on_error([&] { w.menStretch.set_checked(false); });
    // Image1 goes back to the picture's own size; the window keeps the size it has.
    vb::skip_on_error([&] { w.Image1.set_stretch(false); });
    vb::skip_on_error([&] { w.Image1.refresh(); });
}

void CopyImageToClipboard()
{
    frmBigLogo& w = window();
    vb::skip_on_error([] { forms::Clipboard::clear(); });
    // Remains false when set_data throws, so an error and a refusal both lead to the failure
    // message.
    bool copied = false;
    vb::skip_on_error([&] { copied = forms::Clipboard::set_data(w.Image1.picture()); });
    // The confirmation only when the clipboard holds the picture.
    if (!copied) {
        forms::MsgBox("The image could not be copied to the clipboard.", forms::vbOKOnly | forms::vbCritical,
            "Copy to Clipboard");
        return;
    }
    forms::MsgBox("Image copied to clipboard.", forms::vbOKOnly | forms::vbInformation, "Copy to Clipboard");
}

void ClearImageClipboard()
{
    vb::skip_on_error([] { forms::Clipboard::clear(); });
    forms::MsgBox("Clipboard has been cleared.", forms::vbOKOnly | forms::vbInformation, "Clipboard Cleared");
}

void LaunchImage()
{
    if (mainwindow::EffectiveAccessLevel(mainwindow::RightsInputs::current()) == "0") {
        forms::MsgBox("You don't have authority to launch images.", forms::vbOKOnly | forms::vbCritical,
            "Invalid Access.");
        return;
    }
    const std::string path = items::edit_state().gImagePath;
    // A path of spaces counts as none, but the path used further down is the untrimmed one.
    if (vb::Trim(path).empty()) {
        forms::MsgBox("Image cannot be launched.", forms::vbOKOnly | forms::vbCritical, "No Image");
        return;
    }
    if (services::TellIfAmbiguous(path))
        return;
    vb::skip_on_error([&] { forms::open_document(path); }); // the answer is not examined
}

void RefreshImage()
{
    frmBigLogo& w = window();
    // A file that cannot be loaded leaves the picture shown; an empty path
    // gives no picture.
    const std::string path = items::edit_state().gImagePath;
    if (services::TellIfAmbiguous(path))
        return;
    // Loading happens before set_picture is called, so a throw from it leaves Image1 untouched.
    vb::skip_on_error([&] { w.Image1.set_picture(forms::load_picture(path)); });
}

void ResizeImageZoom()
{
    frmBigLogo& w = window();
    // A height of 600 is set to 701 and the nested Resize does any fitting; 701 is not below the
    // limit, so the recursion ends there.
    if (w.height() < kLowestHeight) {
        vb::skip_on_error([&] { w.set_height(kLowestHeight); }); // runs Resize again
        return;
    }
    if (w.menStretch.checked())
        fit_to_window(w);
}

void ConnectImageZoom()
{
    forms::connect<frmBigLogo>([](frmBigLogo& w) {
        w.on_resize = [] { ResizeImageZoom(); };
        w.menStretch.on_click = [] { StretchImage(); };
        w.menNormal.on_click = [] { NormalSizeImage(); };
        w.menCtoClip.on_click = [] { CopyImageToClipboard(); };
        w.menClearClip.on_click = [] { ClearImageClipboard(); };
        w.menEdit.on_click = [] { LaunchImage(); };
        w.menRefresh.on_click = [] { RefreshImage(); };
    });
}

}
