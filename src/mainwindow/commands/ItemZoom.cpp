/*
 * A read-only enlargement is not built here; instead the main window's displayed texts and
 * pictures are copied into the zoom window's controls, which is then shown modal. ZoomCopies is
 * the table of which field goes to which box, and OpenItemZoom works through it after checking
 * that an item is shown and selected. Controls are looked up by name under separate guards, so one
 * that fails leaves the rest filled.
 */
#include "mainwindow/commands/ItemZoom.h"

#include "mainwindow/commands/AccountRights.h"
#include "mainwindow/commands/CommandWindows.h"
#include "mainwindow/commands/ShownItem.h"
#include "mainwindow/commands/WindowControls.h"
#include "mainwindow/layout/frmMain.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Image.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"

#include <string>

namespace mainwindow {

using detail::control_of;

// Box numbers 1 to 40 each occur once in the table. They match the field's number only for some
// text boxes: Combo14 goes to box 28 and Text29 to box 29, but Combo2 goes to box 19.
const std::vector<ZoomCopy>& ZoomCopies()
{
    // Display texts as they stand: nothing trimmed, formatted or joined; the
    // dates are the visible boxes, never their stored twins.
#define KELDOR_ZOOM(box, field) ZoomCopy { box, [](const frmMain& f) -> std::string { return f.field.text(); } }
    // The list is built on the first call and kept. Its functions capture nothing and get the main
    // window as an argument, so no entry holds on to a particular window.
    static const std::vector<ZoomCopy> copies {
        KELDOR_ZOOM(1, Text1), KELDOR_ZOOM(2, Text2), KELDOR_ZOOM(3, Text3), KELDOR_ZOOM(4, Text4),
        KELDOR_ZOOM(5, Text5), KELDOR_ZOOM(6, Text6), KELDOR_ZOOM(7, Text7), KELDOR_ZOOM(8, Text8),
        KELDOR_ZOOM(9, Text9), KELDOR_ZOOM(10, Text10), KELDOR_ZOOM(11, Text11), KELDOR_ZOOM(12, Text12),
        KELDOR_ZOOM(13, Text13), KELDOR_ZOOM(14, Text14), KELDOR_ZOOM(15, Text15), KELDOR_ZOOM(16, Text16),
        KELDOR_ZOOM(17, Text17), KELDOR_ZOOM(18, Text18), KELDOR_ZOOM(19, Combo2), KELDOR_ZOOM(20, Combo3),
        KELDOR_ZOOM(22, Combo17), KELDOR_ZOOM(23, Combo12), KELDOR_ZOOM(24, Combo13), KELDOR_ZOOM(28, Combo14),
        KELDOR_ZOOM(25, Text25), KELDOR_ZOOM(26, Text26), KELDOR_ZOOM(27, Text27), KELDOR_ZOOM(29, Text29),
        KELDOR_ZOOM(30, Combo15), KELDOR_ZOOM(31, Combo16), KELDOR_ZOOM(21, Text21), KELDOR_ZOOM(32, Combo4),
        KELDOR_ZOOM(33, Combo5), KELDOR_ZOOM(34, Combo6), KELDOR_ZOOM(35, Combo7), KELDOR_ZOOM(40, Combo9),
        KELDOR_ZOOM(36, Combo10), KELDOR_ZOOM(37, Combo19), KELDOR_ZOOM(39, Combo11), KELDOR_ZOOM(38, Combo8),
    };
#undef KELDOR_ZOOM
    return copies;
}

void OpenItemZoom()
{
    if (!ItemShown() || !ListingEntrySelected())
        return; // nothing to zoom on
    frmMain& f = main_window();
    forms::Form* zoom = nullptr;
    vb::skip_on_error([&] { zoom = &command_windows().frmZoom(); });
    if (!zoom)
        return; // every later step would fail the same way
    forms::Form& z = *zoom;
    // The panel's boxes are filled either way; only the panel is hidden.
    vb::skip_on_error([&] { control_of<forms::PictureBox>(z, "Picture17").set_visible(MaySeeFinancialData()); });
    for (const ZoomCopy& copy : ZoomCopies())
        vb::skip_on_error([&] {
            // The number becomes the control's name, so the row for box 28 writes Combo14's text
            // into "Text28". Reading the source and writing the target share one guard: if either
            // fails, that box keeps its earlier text.
            control_of<forms::TextBox>(z, "Text" + std::to_string(copy.zoomBox))
                .set_text(copy.text(f), forms::FireEvents::Yes);
        });
    vb::skip_on_error([&] { control_of<forms::CommandButton>(z, "Command20").set_enabled(MayPrintItems()); });
    vb::skip_on_error([&] { control_of<forms::Image>(z, "Image3").set_picture(f.Image3.picture()); });
    vb::skip_on_error([&] { detail::HandOverLogo(z, "Picture1"); });
    vb::skip_on_error([&] { control_of<forms::CommandButton>(z, "Command12").set_picture(f.Command12.picture()); });
    // Showing comes last because the call is modal: anything placed after it would run only once
    // the window has closed.
    vb::skip_on_error([&] { z.show(forms::Modal::Yes); });
}

}
