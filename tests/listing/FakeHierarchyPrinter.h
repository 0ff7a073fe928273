#pragma once

#include "listing/HierarchyPrinting.h"
#include "listing/TreeOutline.h"

#include <cstdint>
#include <string>
#include <vector>

namespace listing::testing {

// Stands in for the printing's hierarchy printout while installed: records
// what each printout would have taken, and prints nothing.
class FakeHierarchyPrinter {
public:
    struct Printout {
        bool windowShown;             // the hierarchy window's outline, else the main tree's
        std::string relationshipText; // the window's last outline at the time, when short
        std::uint64_t relationshipSize;
    };

    FakeHierarchyPrinter()
    {
        hierarchy_printing().PrintHierarchy = [this] {
            const HierarchyPrinting& hooks = hierarchy_printing();
            const OutlineText& outline = hierarchy_buffer().gRelationshipText;
            printouts.push_back({ hooks.HierarchyWindowVisible && hooks.HierarchyWindowVisible(),
                outline.size() <= kShort ? outline.text() : "", outline.size() });
        };
    }
    ~FakeHierarchyPrinter() { hierarchy_printing() = saved; }
    FakeHierarchyPrinter(const FakeHierarchyPrinter&) = delete;
    FakeHierarchyPrinter& operator=(const FakeHierarchyPrinter&) = delete;

    std::vector<Printout> printouts;

private:
    static constexpr std::uint64_t kShort = 1 << 20;
    HierarchyPrinting saved = hierarchy_printing();
};

}
