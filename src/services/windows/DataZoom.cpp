/*
 * Wires and lays out a window that shows one text at full size, to be copied or handed back.
 * ShowDataZoom fills the shared window instance and then shows it modally; the write-back button
 * passes the edited text to a target kept in one static function, which another subsystem sets.
 * Statements run one by one through skip, so a failing one does not keep the next from running.
 */
#include "services/windows/DataZoom.h"

#include "services/windows/frmDataZoom.h"

#include "services/windows/WindowDesign.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace services {

namespace {

std::function<void(const std::string&)>& write_back_target()
{
    // A static inside the function exists from the first call on, so the target can be set at any
    // point of the start-up.
    static std::function<void(const std::string&)> target;
    return target;
}

void skip(const std::function<void()>& statement) { vb::skip_on_error(statement); }

void copy_text(frmDataZoom& f)
{
    skip([] { forms::Clipboard::clear(); });
    skip([&] { forms::Clipboard::set_text(f.Text1.text()); });
}

void write_back(frmDataZoom& f)
{
    // Passing on the text and closing are skipped separately: a target that fails still lets the
    // window close.
    skip([&] {
        if (write_back_target())
            write_back_target()(f.Text1.text());
    });
    skip([&] { f.unload(); });
}

}

void ConnectDataZoom(frmDataZoom& f)
{
    // The same band picture as the main window's, from the installed pictures.
    f.on_load = [&f] { window_design::load_design_picture(f.picFade, "main-band.png"); };
    f.on_resize = [&f] { LayoutDataZoom(f); };
    // Counted when the window becomes active; edits in SQL mode leave it.
    f.on_activate = [&f] { skip([&] { f.Label2.set_caption(DataLengthCaption(f.Text1.text())); }); };
    f.Command1.on_click = [&f] { copy_text(f); };
    f.Command17.on_click = [&f] { write_back(f); };
    f.cmdCancel.on_click = [&f] { skip([&] { f.unload(); }); };
}

void LayoutDataZoom(frmDataZoom& f)
{
    const forms::Twips w = f.width();
    const forms::Twips h = f.height();
    skip([&] { f.picFade.set_width(w + 200); });
    skip([&] { f.Text1.set_width(w - 340); });
    // The buttons are placed from right to left, each from the one before, so this order matters:
    // at a width of 6000 they stand at 5210, 4550 and 3890.
    skip([&] { f.cmdCancel.set_left(w - 790); });
    skip([&] { f.Command1.set_left(f.cmdCancel.left() - 660); });
    skip([&] { f.Command17.set_left(f.Command1.left() - 660); });
    skip([&] { f.cmdCancel.set_top(h - 1100); });
    skip([&] { f.Command1.set_top(f.cmdCancel.top()); });
    skip([&] { f.Command17.set_top(f.cmdCancel.top()); });
    // At a height of 5000 the box is 3640 high, the labels start at 3850 and the buttons at 3900.
    skip([&] { f.Text1.set_height(h - 1360); });
    skip([&] { f.Label1.set_top(h - 1150); });
    skip([&] { f.Label2.set_top(f.Label1.top()); });
}

std::string DataLengthCaption(const std::string& text) { return std::to_string(vb::Len(text)) + " characters."; }

void ShowDataZoom(const std::string& text)
{
    // The text goes in before the window is shown, because the activation counts its characters
    // and a modal show returns only once the window is closed.
    skip([&] { forms::instance<frmDataZoom>().Text1.set_text(text, forms::FireEvents::Yes); });
    skip([] { forms::instance<frmDataZoom>().show(forms::Modal::Yes); });
}

void set_sql_write_back(std::function<void(const std::string&)> target) { write_back_target() = std::move(target); }

}
