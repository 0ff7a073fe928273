/*
 * Stands in for the hierarchy printout by filling the shared text buffer and returning the
 * matching title.
 */
#include "listing/PendingPrinting.h"

#include "listing/HierarchyPrinting.h"
#include "listing/TreeOutline.h"
#include "mainwindow/layout/frmMain.h"

#include <cstdint>

namespace listing {

std::string PendingPrintHierarchy()
{
    auto& printing = hierarchy_printing();
    auto& buffer = hierarchy_buffer();
    // The hook may be unset, which counts as the window not being shown.
    if (printing.HierarchyWindowVisible && printing.HierarchyWindowVisible()) {
        buffer.gHierarchyText = buffer.gRelationshipText;
        return "ITEM HIERARCHY";
    }
    std::uint8_t mode = 0;
    CopyHierarchy(mode);
    return "ITEM HIERARCHY " + mainwindow::main_window().cboSortType.text();
}

}
