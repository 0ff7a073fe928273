/*
 * The copy window is prepared and shown for the current item. CopyShownItem checks that there is
 * something to copy, then OpenItemCopyWindow sets the financial check boxes by the account's
 * rights, adds the logo and shows the window last, since a modal window holds up the code after
 * it.
 */
#include "mainwindow/commands/ItemCopy.h"

#include "mainwindow/commands/AccountRights.h"
#include "mainwindow/commands/CommandWindows.h"
#include "mainwindow/commands/ShownItem.h"
#include "mainwindow/commands/WindowControls.h"

#include "platform/forms/CheckBox.h"
#include "platform/forms/Form.h"
#include "platform/vb/Error.h"

#include <string>

namespace mainwindow {

namespace {

// Cost center, the four dates, price and depreciation; the asset number
// (Check25) stays for every account, as it does in the detail pane.
constexpr int kFirstFinancialBox = 26;
constexpr int kLastFinancialBox = 32;

}

void OpenItemCopyWindow()
{
    forms::Form* window = nullptr;
    vb::skip_on_error([&] { window = &command_windows().frmMainClip(); });
    if (!window)
        return;
    const bool financial = MaySeeFinancialData();
    for (int number = kFirstFinancialBox; number <= kLastFinancialBox; ++number)
        vb::skip_on_error([&] {
            // Boxes are found by name, "Check26" to "Check32", each under its own guard, so one
            // missing box does not keep the others from being set.
            auto& box = detail::control_of<forms::CheckBox>(*window, "Check" + std::to_string(number));
            box.set_value(financial ? 1 : 0, forms::FireEvents::Yes);
            box.set_visible(financial);
        });
    vb::skip_on_error([&] { detail::HandOverLogo(*window, "Picture1"); });
    vb::skip_on_error([&] { window->show(forms::Modal::Yes); });
}

void CopyShownItem()
{
    if (!ItemShown() || !ListingEntrySelected())
        return;
    OpenItemCopyWindow();
}

}
