#pragma once

namespace siblings {

class frmBulkCopyInv;

// The pop-up entry "Bulk Copy Inventory Associations": shows the window
// modal, or does nothing while the inventory add-in's folder is blank.
void ShowBulkCopyInventory();

// Every item in both lists (KD339), the count of targets, and the item the
// main window shows chosen as the source, which lists its associations.
void LoadBulkCopyItems(frmBulkCopyInv& w);

// The chosen item's associations whose inventory item the inventory add-in
// knows, as "item - description" (KD340); the count label only after a
// successful read.
void LoadAssociations(frmBulkCopyInv& w);

// Gives every ticked item exactly the chosen item's associations, all in one
// transaction per try (KD341 after the last). The source's rows are read
// once before any delete; the source itself, when ticked, is left as it is
// (it already has them), and with no item chosen nothing is touched. Tells
// "Associations have been created." unless the copy failed; the window
// stays open as it is.
void CopyAssociations(frmBulkCopyInv& w);

// Connects the window's handlers; called once at start-up.
void ConnectBulkCopyWindow();

}
