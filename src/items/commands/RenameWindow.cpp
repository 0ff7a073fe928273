/*
 * Opens and runs the window that asks for an item's new identifier. Opening it needs a shown,
 * selected and loaded item; the first touch of the window runs its load handler, then the current
 * identifier is filled in and the window is shown modally. OK passes a non-blank entry to
 * RenameItem, which reads both text fields from the window itself.
 */
#include "items/commands/RenameWindow.h"

#include "services/windows/DataZoom.h"
#include "services/windows/WindowDesign.h"
#include "items/ItemEditState.h"
#include "items/commands/RenameItem.h"
#include "items/frmRename.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Picture.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"
#include "services/ItemRegistry.h"

#include <string>

namespace items {

namespace {

constexpr int kColon = 58;
constexpr int kBar = 124;

void Confirm(frmRename& w)
{
    if (vb::Trim(w.Text2.text()).empty()) {
        vb::skip_on_error([&] { w.Text2.set_focus(); });
        return; // nothing typed: no message
    }
    RenameItem();
}

// "|" parts stored fields and ":" parts an identifier from its description
// in the listing; neither can be typed into an identifier.
void FilterIdentifierKey(int& key_ascii)
{
    // A key code of 0 cancels the keystroke. Pasted text does not pass through here, so RenameItem
    // tests for the colon again.
    if (key_ascii == kBar || key_ascii == kColon)
        key_ascii = 0;
}

}

void LoadRenameWindow(frmRename& w)
{
    auto& f = mainwindow::main_window();
    // Each step is guarded on its own, so one picture that fails does not stop the rest.
    vb::skip_on_error([&] { w.picFade.set_picture(f.picFade.picture()); });
    vb::skip_on_error([&] { w.Picture1.set_picture(f.Picture1.picture()); });
    services::window_design::load_design_picture(w.Picture2, "rename-Picture2.png");
    services::window_design::load_design_picture(w.Command1, "rename-Command1.png");
    services::window_design::load_design_picture(w.Command25, "rename-Command25.png");
    // An inch has 1440 twips, so 12 per pixel means 120 pixels per inch; the usual 96 gives 15.
    if (forms::screen().twips_per_pixel_x() == 12) { // large fonts
        vb::skip_on_error([&] { w.Picture2.set_top(w.Picture2.top() + 30); });
        vb::skip_on_error([&] { w.Picture2.set_left(4300); });
    }
}

void ConnectRenameWindow()
{
    forms::connect<frmRename>([](frmRename& w) {
        w.on_load = [&w] { LoadRenameWindow(w); };
        w.Command1.on_click = [&w] { Confirm(w); };
        w.Command25.on_click = [&w] { w.unload(); };
        w.Label2.on_click = [&w] { services::ShowDataZoom(w.Text1.text()); };
        w.Label1.on_click = [&w] { services::ShowDataZoom(w.Text2.text()); };
        w.Text2.on_key_press = [](int& key_ascii) { FilterIdentifierKey(key_ascii); };
    });
}

void OpenRenameWindow()
{
    services::CatchUpWithOtherCopies();
    auto& f = mainwindow::main_window();
    // Stays false if reading the controls fails, and the window then does not open.
    bool shown_item = false;
    vb::skip_on_error([&] {
        shown_item = f.Picture9.visible() && !vb::Trim(f.List1.text()).empty() && edit_state().gLoadedItem.loaded();
    });
    if (!shown_item)
        return;
    vb::skip_on_error([&] {
        auto& w = forms::instance<frmRename>(); // the first touch loads it
        // Set before the modal show, which returns only once the window closes. RenameItem
        // compares this text with the loaded item's identifier and does nothing if they differ.
        w.Text1.set_text(vb::Trim(f.Text1.text()), forms::FireEvents::Yes);
        w.show(forms::Modal::Yes);
    });
}

}
