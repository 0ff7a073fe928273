#include "listing/ListingEvents.h"

#include "services/SharedState.h"
#include "items/LoadSelectedItem.h"
#include "listing/RefreshListing.h"
#include "mainwindow/layout/DetailPane.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

#include <string_view>

namespace listing {

namespace {

using mainwindow::frmMain;

// A colour kept as decimal text; an empty text (before start-up sets the
// colours) raises, so the button keeps its colour.
forms::Color color_of(const std::string& text)
{
    return vb::CLng(vb::Variant(text));
}

// Whether a window of that name is loaded and visible, without loading it.
bool window_visible(std::string_view name)
{
    for (const forms::Form* form : forms::loaded_forms())
        if (form->name() == name && form->visible())
            return true;
    return false;
}

void reset_detail_pane(frmMain& f)
{
    const auto& state = services::state();
    for (forms::CommandButton* button : { &f.Command27, &f.Command7, &f.Command8, &f.Command9, &f.Command10 })
        vb::skip_on_error([&] { button->set_back_color(color_of(state.gSectionColor)); });
    vb::skip_on_error([&] { f.Command6.set_back_color(color_of(state.gSectionActiveColor)); });
    vb::skip_on_error([&] { f.Picture9.set_top(0); });
    vb::skip_on_error([&] { f.VScroll1.set_value(0, forms::FireEvents::Yes); });
    vb::skip_on_error([&] { f.List1.set_focus(); });
}

// The card follows the load: the item read is shown with its buttons in the
// list view (in the tree view the choice of its node shows it); an item that
// could not be read, or is gone, leaves no card whose buttons would act on
// blank fields. While an item is added, copied or edited, the card stays as
// the edit set it.
void show_card_of_load(frmMain& f, items::ItemLoad load)
{
    if (load == items::ItemLoad::NoEntry || f.Command26.enabled())
        return;
    if (load == items::ItemLoad::NotLoaded) {
        ShowNoItem();
        return;
    }
    if (!f.Picture39.visible())
        mainwindow::SetItemCardShown(true);
}

}

void ListingClick()
{
    frmMain& f = mainwindow::main_window();
    items::ItemLoad load = items::ItemLoad::NoEntry;
    vb::skip_on_error([&] { load = items::LoadSelectedItem(); });
    show_card_of_load(f, load);
    if (f.Check1.value() == 1)
        return; // locked: the pane keeps its section and scroll position
    reset_detail_pane(f);
}

void ReloadListedItem()
{
    frmMain& f = mainwindow::main_window();
    items::ItemLoad load = items::ItemLoad::NoEntry;
    vb::skip_on_error([&] { load = items::LoadSelectedItem(); });
    show_card_of_load(f, load);
}

void ListingGotFocus()
{
    frmMain& f = mainwindow::main_window();
    if (!f.TV1.visible() || window_visible("frmSearch") || window_visible("frmBarCode"))
        return;
    // In the list view the tree panel is hidden and refuses the focus; the
    // listing keeps it then.
    vb::skip_on_error([&] { f.TV1.set_focus(); });
}

}
