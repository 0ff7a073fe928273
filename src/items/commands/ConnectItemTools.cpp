/*
 * Ties the main window's item tool buttons to their functions through one registered setup
 * function, after the rename window has registered its own.
 */
#include "items/commands/ConnectItemTools.h"

#include "items/DatePickers.h"
#include "items/ItemImage.h"
#include "items/ManufacturerRecord.h"
#include "items/commands/RenameWindow.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"

namespace items {

void ConnectItemTools()
{
    ConnectRenameWindow();
    forms::connect<mainwindow::frmMain>([](mainwindow::frmMain& f) {
        f.Command59.on_click = [] { OpenRenameWindow(); };
        f.Command39.on_click = [] { ShowManufacturerRecord(); };

        // The four date buttons share one function, and the argument names the date: Command33
        // picks the warranty date, for example.
        f.Command29.on_click = [] { PickItemDate(ItemDate::Purchased); };
        f.Command30.on_click = [] { PickItemDate(ItemDate::Installed); };
        f.Command33.on_click = [] { PickItemDate(ItemDate::Warranty); };
        f.Command32.on_click = [] { PickItemDate(ItemDate::Retired); };
        f.Command46.on_click = [] { ShowToolbarCalendar(); };

        f.Command42.on_click = [] { BrowseItemImage(); };
        f.Command40.on_click = [] { DeleteItemImage(); };
        f.Image3.on_click = [] { ZoomItemImage(); };
    });
}

}
