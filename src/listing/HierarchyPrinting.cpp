#include "listing/HierarchyPrinting.h"

#include "listing/PendingPrinting.h"

namespace listing {

HierarchyPrinting& hierarchy_printing()
{
    static HierarchyPrinting printing { [] { return false; }, [] { PendingPrintHierarchy(); } };
    return printing;
}

void PrintHierarchy()
{
    if (hierarchy_printing().PrintHierarchy)
        hierarchy_printing().PrintHierarchy();
}

}
