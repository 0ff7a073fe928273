/*
 * Keeps one shared set of printing callbacks, preset to do nothing, and runs the installed
 * printout.
 */
#include "listing/HierarchyPrinting.h"

namespace listing {

HierarchyPrinting& hierarchy_printing()
{
    static HierarchyPrinting printing { [] { return false; }, [] {}, [] {} };
    return printing;
}

void PrintHierarchy()
{
    if (hierarchy_printing().PrintHierarchy)
        hierarchy_printing().PrintHierarchy();
}

}
