/*
 * Registers one setup function for the main window, which ties its command buttons and the
 * listing's keys to the item commands, then connects the parent item list separately.
 */
#include "items/commands/ConnectItemCommands.h"

#include "items/EditCommands.h"
#include "items/ParentItemList.h"
#include "items/commands/DeleteCommand.h"
#include "items/commands/SaveCommand.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"

namespace items {

void ConnectItemCommands()
{
    forms::connect<mainwindow::frmMain>([](mainwindow::frmMain& f) {
        KeepWholeNumbers(f);
        f.Command5.on_click = [] { AddItem(); };
        f.Command1.on_click = [] { CopyItem(); };
        f.Command4.on_click = [] { EditItem(); };
        f.Command25.on_click = [] { AbortEdit(); };
        f.Command26.on_click = [] { SaveClick(); };
        f.Command3.on_click = [] { DeleteClick(); };
        // Both arguments travel by reference, so a handler's change to them reaches the caller.
        f.List1.on_key_down = [](int& keyCode, int& shift) { ListingKeyDown(keyCode, shift); };
    });
    ConnectParentItemList();
}

}
