/*
 * Wires the print buttons and the hierarchy hook to the functions that do the printing; a click
 * handler a main window already has is kept.
 */
#include "printing/ConnectPrinting.h"

#include "printing/BulkPrint.h"
#include "printing/HierarchyPrint.h"
#include "printing/ItemSheet.h"

#include "listing/HierarchyPrinting.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"
#include "services/ItemRegistry.h"

namespace printing {

void ConnectPrinting()
{
    ConnectBulkPrintWindow();
    listing::hierarchy_printing().PrintHierarchy = [] { PrintHierarchy(); };
    forms::connect<mainwindow::frmMain>([](mainwindow::frmMain& f) {
        if (!f.Command20.on_click)
            f.Command20.on_click = [] {
                // Comes before the print because the sheet is filled from the window's controls as
                // they stand.
                services::CatchUpWithOtherCopies();
                PrintItemSheet();
            };
        if (!f.Command52.on_click)
            f.Command52.on_click = [] { OpenBulkPrint(); };
    });
}

}
