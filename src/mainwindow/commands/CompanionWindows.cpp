#include "mainwindow/commands/CompanionWindows.h"

#include "mainwindow/commands/AccountRights.h"
#include "mainwindow/commands/CommandWindows.h"
#include "mainwindow/commands/ShownItem.h"
#include "mainwindow/commands/WindowControls.h"
#include "mainwindow/layout/frmMain.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

#include <functional>

namespace mainwindow {

namespace {

using detail::control_of;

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

void set_button(forms::Form& window, const char* name, const std::function<void(forms::CommandButton&)>& change)
{
    vb::skip_on_error([&] { change(control_of<forms::CommandButton>(window, name)); });
}

}

AttachmentButtons DecideAttachmentButtons(bool editing)
{
    if (!editing)
        return {};
    return { .shown = true, .deleteEnabled = MayDeleteItems(), .addSaveEnabled = MayEditItems() };
}

std::string ParentIdentifier(const std::string& entry)
{
    const auto colon = entry.find(':');
    return vb::Trim(colon == std::string::npos ? entry : entry.substr(0, colon));
}

void OpenAttachmentsWindow(bool editing)
{
    CommandWindows& windows = command_windows();
    vb::skip_on_error([&] { windows.LoadAttachments(); });
    forms::Form* window = reach(windows.frmAttach);
    if (!window)
        return;
    vb::skip_on_error([&] { detail::HandOverLogo(*window, "Picture1"); });
    const AttachmentButtons buttons = DecideAttachmentButtons(editing);
    for (const char* name : { "Command3", "Command5", "Command26" })
        set_button(*window, name, [&](forms::CommandButton& b) {
            if (!buttons.shown)
                b.set_visible(false);
            else
                b.set_enabled(name == std::string("Command3") ? buttons.deleteEnabled : buttons.addSaveEnabled);
        });
    vb::skip_on_error([&] { window->show(forms::Modal::Yes); });
}

void OpenTemplateWindow(const std::string& templateName, bool editing)
{
    vb::skip_on_error([&] { command_windows().OpenTemplateWindow(templateName, editing); });
}

void ShowParentDetails()
{
    const std::string entry = main_window().Combo17.text();
    if (vb::Trim(entry).empty())
        return; // no parent, or the blank entry
    CommandWindows& windows = command_windows();
    vb::skip_on_error([&] { windows.LoadItemSummary(ParentIdentifier(entry)); });
    if (forms::Form* window = reach(windows.frmEquipDetail))
        show_with_logo(*window, "Picture1");
}

void ShowItemAttachments()
{
    if (!ItemShown() || !ListingEntrySelected())
        return;
    OpenAttachmentsWindow(ItemBeingEdited());
}

void ShowItemTemplate()
{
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
    if (!ItemShown() || vb::Trim(main_window().Text1.text()).empty())
        return;
    if (forms::Form* window = reach(command_windows().frmLinks))
        show_with_logo(*window, "Picture3");
}

void ShowSearchWindow()
{
    if (forms::Form* window = reach(command_windows().frmSearch))
        show_with_logo(*window, "Picture2");
}

void ShowHierarchyWindow()
{
    CommandWindows& windows = command_windows();
    forms::Form* window = reach(windows.frmHierarchy);
    if (!window)
        return;
    vb::skip_on_error([&] { detail::SizeFromMainWindow(*window); });
    vb::skip_on_error([&] { windows.LoadHierarchyItems(); });
    show_with_logo(*window, "Picture1");
}

void ShowImageBrowser()
{
    forms::Form* window = reach(command_windows().frmPicSearch);
    if (!window)
        return;
    vb::skip_on_error([&] { detail::HandOverFade(*window, "picFade"); });
    show_with_logo(*window, "Picture3");
}

}
