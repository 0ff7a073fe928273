#include "mainwindow/commands/CompanionWindows.h"

#include "mainwindow/commands/CommandWindows.h"
#include "mainwindow/commands/ShownItem.h"
#include "mainwindow/commands/WindowControls.h"
#include "mainwindow/layout/frmMain.h"

#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "services/ItemRegistry.h"

#include <functional>

namespace mainwindow {

namespace {

// A window from its getter; nullptr when it cannot be reached, since then
// every later step of the command would fail the same way.
forms::Form* reach(const std::function<forms::Form&()>& getter)
{
    forms::Form* window = nullptr;
    vb::skip_on_error([&] { window = &getter(); });
    return window;
}

// The last steps of every launcher: the logo into its box, then modal.
void show_with_logo(forms::Form& window, const char* logoBox)
{
    vb::skip_on_error([&] { detail::HandOverLogo(window, logoBox); });
    vb::skip_on_error([&] { window.show(forms::Modal::Yes); });
}

}

void OpenTemplateWindow(const std::string& templateName, bool editing)
{
    vb::skip_on_error([&] { command_windows().OpenTemplateWindow(templateName, editing); });
}

void ShowItemTemplate()
{
    services::CatchUpWithOtherCopies();
    if (!ItemShown())
        return;
    const std::string name = main_window().Combo18.text();
    if (vb::Trim(name).empty()) {
        forms::MsgBox("No template has been assigned to this entry.\r\n"
                      "A template must be assigned before using this function.",
            forms::vbInformation + forms::vbOKOnly, "No Template");
        return;
    }
    OpenTemplateWindow(name, ItemBeingEdited());
}

void ShowItemLinks()
{
    services::CatchUpWithOtherCopies();
    if (!ItemShown() || vb::Trim(main_window().Text1.text()).empty())
        return;
    if (forms::Form* window = reach(command_windows().frmLinks))
        show_with_logo(*window, "Picture3");
}

void ShowHierarchyWindow()
{
    CommandWindows& windows = command_windows();
    forms::Form* window = reach(windows.frmHierarchy);
    if (!window)
        return;
    vb::skip_on_error([&] { detail::SizeFromMainWindow(*window); });
    bool show = true;
    vb::skip_on_error([&] { show = windows.LoadHierarchyItems(); });
    if (!show) {
        // Its item is gone: no empty window takes the keys typed next.
        vb::skip_on_error([&] { window->unload(); });
        return;
    }
    show_with_logo(*window, "Picture1");
}

}
