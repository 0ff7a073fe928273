/*
 * Fills two shared hook tables, the main window's commands and the listing's item view, with
 * functions that open windows. Nothing is opened or created here; that waits until a hook is
 * called.
 */
#include "addin/startup/InstallCommandWindows.h"

#include "listing/ItemViewHooks.h"
#include "listing/hierarchy/HierarchyTree.h"
#include "listing/hierarchy/frmHierarchy.h"
#include "mainwindow/commands/CommandWindows.h"
#include "platform/forms/Windows.h"
#include "reports/ReportRunner.h"
#include "reports/frmRepQuery.h"
#include "templates/TemplateWindow.h"
#include "views/BarCode.h"
#include "views/ItemDetails.h"

namespace startup {

namespace {

template<typename Window>
std::function<forms::Form&()> window_of()
{
    // The instance is looked up at each call, so the hook holds no reference that could outlive a
    // window.
    return []() -> forms::Form& { return forms::instance<Window>(); };
}

}

void InstallCommandWindows()
{
    auto& c = mainwindow::command_windows();
    c.ShowBarCodeInput = views::ShowBarCodeWindow;
    c.frmRepQuery = window_of<reports::frmRepQuery>();
    c.LoadAvailableReports = reports::LoadAvailableReports;
    c.frmHierarchy = window_of<listing::frmHierarchy>();
    c.LoadHierarchyItems = listing::LoadHierarchyItems;
    c.OpenTemplateWindow = [](const std::string& name, bool editing) {
        templates::OpenTemplateWindow(
            name, editing ? templates::TemplateOpening::View : templates::TemplateOpening::ReadOnly);
    };

    auto& hooks = listing::item_view_hooks();
    hooks.ShowItemDetails = views::ShowItemDetails;
    // The hook returns nothing, so the answer is left in gSearchItemId, replacing the one before.
    hooks.ShowSearchItemPrompt = [] { listing::item_view_hooks().gSearchItemId = views::AskSearchItemId(); };
}

}
