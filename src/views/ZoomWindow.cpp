/*
 * Runs the window that shows the main window's current item at large. ConnectZoomWindow wires the
 * handlers; ShowZoomWindow then copies the fields and pictures across, applies the account's
 * rights and shows the window modal. The boxes are copies taken at opening, so later clicks draw
 * on two sources: the captions, the manufacturer and the parent buttons read this window's boxes,
 * while print, template and picture zoom go back to the main window. A rename reaches the
 * identifier box through FollowItemsInZoomWindow.
 */
#include "views/ZoomWindow.h"

#include "templates/TemplateWindow.h"

#include "views/ItemCopy.h"
#include "views/ItemDetails.h"
#include "views/ViewWindows.h"
#include "views/frmZoom.h"

#include "items/ManufacturerRecord.h"
#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/frmMain.h"
#include "services/ItemWindows.h"
#include "services/windows/BrowseKey.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Strings.h"
#include "services/ItemRegistry.h"

#include <utility>

namespace views {

namespace {

using detail::skip;
using mainwindow::frmMain;

ZoomRights current_rights() { return DecideZoomRights(mainwindow::RightsInputs::current()); }

// The 40 boxes and the main window's field each one copies.
void copy_fields(frmZoom& z, const frmMain& m)
{
    // Every text is read from the main window before the first box is written, so an event set off
    // by filling a box cannot change what the others receive. The numbers on the two sides often
    // differ (Text19 takes Combo2, Text32 takes Combo4), so pair a new field by its meaning and
    // not by its number.
    const std::pair<forms::TextBox*, std::string> copies[] = { { &z.Text1, m.Text1.text() },
        { &z.Text2, m.Text2.text() }, { &z.Text3, m.Text3.text() }, { &z.Text4, m.Text4.text() },
        { &z.Text19, m.Combo2.text() }, { &z.Text20, m.Combo3.text() }, { &z.Text22, m.Combo17.text() },
        { &z.Text23, m.Combo12.text() }, { &z.Text24, m.Combo13.text() }, { &z.Text28, m.Combo14.text() },
        { &z.Text25, m.Text25.text() }, { &z.Text26, m.Text26.text() }, { &z.Text27, m.Text27.text() },
        { &z.Text30, m.Combo15.text() }, { &z.Text29, m.Text29.text() }, { &z.Text31, m.Combo16.text() },
        { &z.Text21, m.Text21.text() }, { &z.Text12, m.Text12.text() }, { &z.Text13, m.Text13.text() },
        { &z.Text14, m.Text14.text() }, { &z.Text6, m.Text6.text() }, { &z.Text15, m.Text15.text() },
        { &z.Text32, m.Combo4.text() }, { &z.Text16, m.Text16.text() }, { &z.Text33, m.Combo5.text() },
        { &z.Text17, m.Text17.text() }, { &z.Text34, m.Combo6.text() }, { &z.Text18, m.Text18.text() },
        { &z.Text35, m.Combo7.text() }, { &z.Text40, m.Combo9.text() }, { &z.Text5, m.Text5.text() },
        { &z.Text36, m.Combo10.text() }, { &z.Text7, m.Text7.text() }, { &z.Text8, m.Text8.text() },
        { &z.Text9, m.Text9.text() }, { &z.Text10, m.Text10.text() }, { &z.Text11, m.Text11.text() },
        { &z.Text37, m.Combo19.text() }, { &z.Text39, m.Combo11.text() }, { &z.Text38, m.Combo8.text() } };
    // Each box has its own skip, so one that fails does not leave the rest unfilled.
    for (const auto& [box, text] : copies)
        skip([box = box, &text = text] { box->set_text(text, forms::FireEvents::Yes); });
}

// The attachments window decides its buttons from the account's rights
// itself: it only needs to know whether the item is being edited.
void show_attachments() { detail::ShowAttachments(mainwindow::edit_mode_state().gEditMode == "EDIT"); }

void show_template()
{
    // The name comes from the main window, as this window has no box for it. If it cannot be read
    // it stays empty, and the user gets the same message as for an item without a template.
    std::string name;
    skip([&] { name = mainwindow::main_window().Combo18.text(); });
    if (vb::Trim(name).empty()) {
        forms::MsgBox("No template has been assigned to this entry.\r\nA template must be assigned before using this "
                      "function.",
            forms::vbInformation + forms::vbOKOnly, "No Template");
        return;
    }
    // Only the exact mode "EDIT" opens the template as View; any other value, an empty one
    // included, opens it ReadOnly. The name is passed on untrimmed, as the trim above served only
    // the test.
    const bool editing = mainwindow::edit_mode_state().gEditMode == "EDIT";
    skip([&] {
        templates::OpenTemplateWindow(
            name, editing ? templates::TemplateOpening::View : templates::TemplateOpening::ReadOnly);
    });
}

// The item print of the main window, exactly as its print button runs it.
void print_item()
{
    // This runs the button's handler directly, without looking at whether that button is enabled.
    // The print right is applied to this window's own Command20 in ShowZoomWindow. A button with
    // no handler connected does nothing.
    auto& m = mainwindow::main_window();
    if (m.Command20.on_click)
        m.Command20.on_click();
}

void show_manufacturer(frmZoom& f)
{
    // The name is trimmed and upper-cased before the lookup, so " Acme " asks for "ACME".
    const std::string name = f.Text40.text();
    if (vb::Trim(name).empty())
        return; // no manufacturer: no link is made and nothing is said
    items::ShowCompanyRecord(vb::UCase(vb::Trim(name)));
}

// The value, a blank and the unit; the depreciation joins with " PER ".
void connect_captions(frmZoom& f)
{
    // Each caption is paired with the box whose text it enlarges. The handlers keep pointers to
    // members of the form, so they are valid only as long as the form itself exists.
    const std::pair<forms::Label*, forms::TextBox*> single[] = { { &f.Label2, &f.Text1 }, { &f.Label4, &f.Text2 },
        { &f.Label6, &f.Text3 }, { &f.Label7, &f.Text4 }, { &f.Label8, &f.Text19 }, { &f.Label9, &f.Text20 },
        { &f.Label39, &f.Text22 }, { &f.Label5, &f.Text23 }, { &f.Label24, &f.Text24 }, { &f.Label25, &f.Text28 },
        { &f.Label26, &f.Text25 }, { &f.Label32, &f.Text26 }, { &f.Label33, &f.Text27 }, { &f.Label34, &f.Text30 },
        { &f.Label35, &f.Text29 }, { &f.Label36, &f.Text31 }, { &f.Label31, &f.Text21 }, { &f.Label17, &f.Text12 },
        { &f.Label18, &f.Text13 }, { &f.Label19, &f.Text14 }, { &f.Label38, &f.Text6 }, { &f.Label62, &f.Text40 },
        { &f.Label3, &f.Text5 }, { &f.Label48, &f.Text36 }, { &f.Label10, &f.Text7 }, { &f.Label14, &f.Text8 },
        { &f.Label11, &f.Text9 }, { &f.Label13, &f.Text10 } };
    // The box pointer is captured by value because the handler runs long after this loop; its text
    // is read at the click.
    for (auto [caption, box] : single)
        detail::ZoomOnClick(*caption, [box = box] { return box->text(); });

    // A value of "12" with the unit "kg" shows as "12 kg". The blank is added even when one side
    // is empty.
    const std::tuple<forms::Label*, forms::TextBox*, forms::TextBox*> joined[] = {
        { &f.Label20, &f.Text15, &f.Text32 }, { &f.Label22, &f.Text16, &f.Text33 },
        { &f.Label23, &f.Text17, &f.Text34 }, { &f.Label21, &f.Text18, &f.Text35 },
        { &f.Label16, &f.Text11, &f.Text37 } };
    for (auto [caption, value, unit] : joined)
        detail::ZoomOnClick(*caption, [value = value, unit = unit] { return value->text() + " " + unit->text(); });
    detail::ZoomOnClick(f.Label27, [&f] { return f.Text39.text() + " PER " + f.Text38.text(); });
}

}

// The two rights are decided separately. Level "2" or ShowFin opens the financial panel; printing
// is refused only at level "0" without PrintOK. So level "1" with neither flag set may print but
// sees no panel, and level "0" with only ShowFin sees the panel but may not print.
ZoomRights DecideZoomRights(const mainwindow::RightsInputs& in)
{
    const std::string level = mainwindow::EffectiveAccessLevel(in);
    return { .financialPanel = level == "2" || in.admin.ShowFin, .print = !(level == "0" && !in.admin.PrintOK) };
}

void ShowZoomWindow()
{
    // Catching up comes first, so that the test for a shown item and the copying below work on the
    // main window as it stands afterwards.
    services::CatchUpWithOtherCopies();
    auto& m = mainwindow::main_window();
    if (!m.Picture9.visible() || vb::Trim(m.List1.text()).empty())
        return; // no item shown
    const ZoomRights rights = current_rights();
    auto& z = forms::instance<frmZoom>();
    // Set on every opening, to shown or hidden, so that a window opened before does not keep the
    // panel of earlier rights.
    skip([&] { z.Picture17.set_visible(rights.financialPanel); });
    copy_fields(z, m);
    skip([&] { z.Command20.set_enabled(rights.print); });
    skip([&] { z.Image3.set_picture(m.Image3.picture()); });
    skip([&] { z.Picture1.set_picture(m.Picture1.picture()); });
    skip([&] { z.Command12.set_picture(m.Command12.picture()); });
    // The modal show comes last, because it returns only when the window closes and everything the
    // user is to see must be in place by then.
    skip([&] { z.show(forms::Modal::Yes); });
}

void FollowItemsInZoomWindow()
{
    // The window is the shown item's card at large: an item that goes takes
    // it with it (its PRINT, TMPL and attachments would act on nothing), and
    // one renamed shows its new name.
    services::FollowItemOfWindow<frmZoom>([] { return forms::instance<frmZoom>().Text1.text(); },
        [](const std::string& newId) {
            // Only the identifier is rewritten; the other boxes keep what was copied at opening.
            // The first function reads the same box, so a second rename is matched against the new
            // name.
            skip([&] { forms::instance<frmZoom>().Text1.set_text(newId, forms::FireEvents::Yes); });
        });
}

void ConnectZoomWindow(frmZoom& f)
{
    // The title's place depends on the form's width, which is read at load: a width of 12000 puts
    // it at 10950.
    f.on_load = [&f] {
        detail::TakeFadePicture(f.picFade);
        detail::MoveTitleForLargeFonts(f.Picture3, f.width() - 1050, 390);
    };
    f.Command12.on_click = [] { show_attachments(); };
    f.Command14.on_click = [] { show_template(); };
    f.Command20.on_click = [] { skip(print_item); };
    f.Command25.on_click = [&f] { skip([&f] { f.unload(); }); };
    f.Command31.on_click = [] { OpenItemCopy(); };
    f.Command39.on_click = [&f] { show_manufacturer(f); };
    // The parent box is passed on with its whole text, read at the click.
    f.Command49.on_click = [&f] { ShowParentDetails(f.Text22.text()); };
    f.Image3.on_click = [] { skip([] { detail::ShowImageZoom(mainwindow::main_window().Image3.picture()); }); };
    // The pairs repeat the wiring above: Text22 is what Command49 reads, and Text40 is what
    // Command39 reads. Change both places together.
    services::BrowseOnF2(f.Text22, f.Command49);
    services::BrowseOnF2(f.Text40, f.Command39);
    connect_captions(f);
}

}
