#pragma once

#include "listing/HierarchyPrinting.h"
#include "listing/TreeOutline.h"

#include <string>
#include <vector>

namespace listing::testing {

// Stands in for the printing's hierarchy printout while installed: records
// what each printout would have taken, and prints nothing.
class FakeHierarchyPrinter {
public:
    struct Printout {
        bool windowShown;             // the hierarchy window's outline, else the main tree's
        std::string relationshipText; // the window's last outline at the time
    };

    FakeHierarchyPrinter()
    {
        hierarchy_printing().PrintHierarchy = [this] {
            const HierarchyPrinting& hooks = hierarchy_printing();
            printouts.push_back({ hooks.HierarchyWindowVisible && hooks.HierarchyWindowVisible(),
                hierarchy_buffer().gRelationshipText.text() });
        };
    }
    ~FakeHierarchyPrinter() { hierarchy_printing() = saved; }
    FakeHierarchyPrinter(const FakeHierarchyPrinter&) = delete;
    FakeHierarchyPrinter& operator=(const FakeHierarchyPrinter&) = delete;

    std::vector<Printout> printouts;

private:
    HierarchyPrinting saved = hierarchy_printing();
};

}
