/*
 * Hands the main window's pictures and size to a window the caller passes in. Boxes are looked up
 * by name through control_of, so a wrong name raises error 438.
 */
#include "mainwindow/commands/WindowControls.h"

#include "mainwindow/layout/frmMain.h"

#include "services/SharedState.h"
#include "platform/forms/PictureBox.h"

namespace mainwindow::detail {

namespace {

constexpr forms::Twips kAutoSizeMargin = 600;

}

void HandOverLogo(forms::Form& window, std::string_view box)
{
    control_of<forms::PictureBox>(window, box).set_picture(main_window().Picture1.picture());
}

void HandOverFade(forms::Form& window, std::string_view box)
{
    control_of<forms::PictureBox>(window, box).set_picture(main_window().picFade.picture());
}

void SizeFromMainWindow(forms::Form& window)
{
    if (!services::state().keys.gAutoSizeForms)
        return;
    const frmMain& f = main_window();
    // Width and height are separate steps, so a refused width still lets the height change.
    vb::skip_on_error([&] { window.set_width(f.width() - kAutoSizeMargin); });
    vb::skip_on_error([&] { window.set_height(f.height() - kAutoSizeMargin); });
}

}
