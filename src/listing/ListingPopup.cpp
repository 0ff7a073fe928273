#include "listing/ListingPopup.h"

#include "items/ItemEditState.h"
#include "listing/DeletedItems.h"
#include "listing/ItemViewHooks.h"
#include "listing/RefreshListing.h"
#include "mainwindow/layout/DetailPane.h"
#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/LayoutMainWindow.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win/Registry.h"
#include "services/ItemRegistry.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace listing {

namespace {

using mainwindow::frmMain;
using vb::skip_on_error;

constexpr int kRightButton = 2;
constexpr int kKeyF = 70;
constexpr int kCtrlMask = 2;
constexpr int kSmallestFont = 2;
constexpr int kLargestFont = 30;
constexpr int kDesignFont = 8;

std::string identifier_part(const std::string& text)
{
    return text.substr(0, text.find(':'));
}

bool find_in_listing(frmMain& f, const std::string& wanted)
{
    for (int i = 0; i < f.List1.list_count(); ++i) {
        if (identifier_part(f.List1.list(i)) != wanted)
            continue;
        skip_on_error([&] { f.List1.set_list_index(i, forms::FireEvents::Yes); });
        return true;
    }
    return false;
}

bool find_in_tree(frmMain& f, const std::string& wanted)
{
    for (int i = 1; i <= f.TV1.count(); ++i) {
        forms::Node& node = f.TV1.node(i);
        if (node.text().find(':') == std::string::npos || identifier_part(node.text()) != wanted)
            continue;
        skip_on_error([&] { f.TV1.set_selected_item(&node); });
        // The found item's group opens and the tree scrolls to it.
        skip_on_error([&] { node.ensure_visible(); });
        skip_on_error([] { forms::DoEvents(); });
        skip_on_error([] { TreeNodeClick(); });
        return true;
    }
    return false;
}

void apply_font_size(int size)
{
    frmMain& f = mainwindow::main_window();
    skip_on_error([&] { f.List1.set_font_size(static_cast<float>(size)); });
    skip_on_error([&] { f.TV1.set_font_size(static_cast<float>(size)); });
    skip_on_error([&] {
        auto& request = win::registry();
        request.gRegKeyName = std::string(win::kConsoleKey);
        request.gRegValueName = "KD_FntSz";
        request.gRegValueText = std::to_string(size);
        win::SaveRegistrySetting();
    });
    skip_on_error([] { mainwindow::LayoutMainWindow(); });
}

// The listing's size as a whole number, a half going to the even neighbour.
int current_font_size()
{
    return static_cast<int>(std::nearbyint(mainwindow::main_window().List1.font().size));
}

}

void ListingMouseDown(int button)
{
    frmMain& f = mainwindow::main_window();
    const bool links = f.Command22.enabled();
    const bool hierarchy = f.Command47.enabled();
    if (!links && !hierarchy)
        return;
    for (forms::Menu* entry : { &f.vAI, &f.vAP, &f.vWO })
        skip_on_error([&] { entry->set_enabled(links); });
    skip_on_error([&] { f.vVR.set_enabled(hierarchy); });
    if (button == kRightButton)
        skip_on_error([&] { f.popup_menu(f.menPopup); });
}

void TreeNodeClick()
{
    frmMain& f = mainwindow::main_window();
    forms::Node* node = f.TV1.selected_item();
    if (!node)
        return;
    // A group (a top-level node, even one whose items are all gone) has no
    // item to show, nor has a node whose item another copy deleted.
    if (node->children() > 0 || !node->parent() || !NodeItemStillStored(*node)) {
        const bool scrollBar = f.VScroll1.visible(); // a group's click leaves it as it was
        mainwindow::SetItemCardShown(false);
        skip_on_error([&] { f.VScroll1.set_visible(scrollBar); });
        return;
    }
    skip_on_error([&] { f.List1.set_text(vb::Trim(node->text()), forms::FireEvents::Yes); });
    // An item that could not be read, or went meanwhile, shows no card.
    mainwindow::SetItemCardShown(items::edit_state().gLoadedItem.loaded());
}

void FindItemKeyDown(int keyCode, int shift)
{
    if (keyCode != kKeyF || (shift & kCtrlMask) == 0)
        return;
    if (!mainwindow::edit_mode_state().gEditMode.empty())
        return; // the typed changes would be lost to the found item
    auto& hooks = item_view_hooks();
    skip_on_error([&] { hooks.ShowSearchItemPrompt(); });
    const std::string wanted = vb::UCase(vb::Trim(hooks.gSearchItemId));
    if (wanted.empty())
        return;
    // After a failed rebuild the listing holds nothing: it is read again
    // first, and a read that fails again has said so.
    if (!RebuildFailedListing())
        return;
    frmMain& f = mainwindow::main_window();
    const bool found = f.TV1.visible() ? find_in_tree(f, wanted) : find_in_listing(f, wanted);
    if (!found)
        skip_on_error([] { forms::MsgBox("Item not found.", forms::vbOKOnly | forms::vbInformation, "Item Not Found"); });
}

void IncreaseFontSize() { apply_font_size(std::min(current_font_size() + 1, kLargestFont)); }
void DecreaseFontSize() { apply_font_size(std::max(current_font_size() - 1, kSmallestFont)); }
void ResetFontSize() { apply_font_size(kDesignFont); }

}
