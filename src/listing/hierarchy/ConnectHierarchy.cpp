/*
 * Ties the hierarchy window's events, the notices of changed items and two hooks of the printout
 * to the functions that do the work. ConnectHierarchy only registers them; they run later, when
 * the window, an item change or the printout calls them. Whether a tree build is running decides
 * if several of them act at all.
 */
#include "listing/hierarchy/ConnectHierarchy.h"

#include "listing/DeletedItems.h"
#include "listing/HierarchyPrinting.h"
#include "listing/hierarchy/HierarchyCommands.h"
#include "listing/hierarchy/HierarchyTree.h"
#include "listing/hierarchy/frmHierarchy.h"
#include "platform/forms/Windows.h"
#include "services/ItemRegistry.h"

#include <functional>
#include <string>

namespace listing {

namespace {

// A command that acts on the tree does nothing while the tree is being
// built: the tree is out of sight, and only part of it is there.
std::function<void()> unless_building(void (*command)())
{
    // The pointer is captured by value, so the handler outlives this call, and the build is
    // checked at each click rather than when connecting.
    return [command] {
        if (!HierarchyBuildRunning())
            command();
    };
}

}

void ConnectHierarchy()
{
    forms::connect<frmHierarchy>([](frmHierarchy& w) {
        w.on_load = [] { LoadHierarchyWindow(); };
        w.on_resize = [] { ResizeHierarchyWindow(); };
        w.Combo1.on_click = [] { BuildChosenItemTree(); };
        w.Command4.on_click = [] { BuildCompleteHierarchy(); };
        w.Command1.on_click = [] { ExpandHierarchy(); };
        w.Command2.on_click = [] { CollapseHierarchy(); };
        w.cmdGO.on_click = unless_building(GoToSelectedItem);
        w.Command3.on_click = unless_building(ShowSelectedItemDetails);
        w.Command31.on_click = unless_building(CopyHierarchyOutline);
        w.Command20.on_click = unless_building(PrintHierarchyOutline);
        // Not guarded, so the window can be closed during a build.
        w.Command25.on_click = [] { CloseHierarchy(); };
        w.TV1.on_dbl_click = [] { HierarchyDblClick(); };
    });
    services::FollowItems<frmHierarchy>([](const services::ItemChange& change) {
        // Whatever is not a removal is handled as a rename and relies on the change's new
        // identifier.
        if (change.removed())
            LetGoInHierarchyWindow(change);
        else
            FollowRenameInHierarchyWindow(change);
    });
    hierarchy_printing().HierarchyWindowVisible = [] {
        // The loaded test comes first, so no instance is asked for while the window is not loaded.
        return forms::is_loaded<frmHierarchy>() && forms::instance<frmHierarchy>().visible();
    };
    hierarchy_printing().PageWritten = [] {
        // PrintHierarchyOutline ends the busy word again when it returns, so EndHierarchyBusy must
        // tolerate a second call.
        if (!HierarchyBuildRunning())
            EndHierarchyBusy(); // a build shows its own progress there
    };
}

}
