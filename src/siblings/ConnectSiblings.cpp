/*
 * Joins the sibling features to the rest of the program by filling in hooks, a window getter and
 * click handlers, so that the item commands and main window reach them without including this
 * subsystem's headers.
 */
#include "siblings/ConnectSiblings.h"

#include "siblings/CopyInventoryLinks.h"
#include "siblings/ItemLinkWork.h"
#include "siblings/BulkCopyInventory.h"
#include "siblings/CheckOut.h"
#include "siblings/LinkViews.h"
#include "siblings/frmLinks.h"
#include "mainwindow/commands/CommandWindows.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"
#include "items/commands/SiblingLinkHooks.h"

namespace siblings {

void ConnectSiblings()
{
    auto& hooks = items::sibling_link_hooks();
    hooks.CopyInventoryLinks = [](const std::string& sourceId, const std::string& newId) {
        CopyInventoryLinks(sourceId, newId);
    };
    // Stores a function, not a window, so the links window is asked for only when a command calls
    // it.
    mainwindow::command_windows().frmLinks = []() -> forms::Form& { return forms::instance<frmLinks>(); };
    forms::connect<mainwindow::frmMain>([](mainwindow::frmMain& f) {
        ConnectLinkPopupEntries(f);
        f.menCheckOut.on_click = [] { CheckOutInventoryToItem(); };
        f.menBCA.on_click = [] { ShowBulkCopyInventory(); };
    });
    ConnectBulkCopyWindow();
    ConnectItemLinkWork();
    FollowItemsInLinksWindow();
}

}
