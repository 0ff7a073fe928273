/*
 * Puts the item shown in the main window on the clipboard as plain text, one line for each field
 * ticked in frmMainClip. The main window's button checks that an item is shown and opens the
 * window modal with its financial boxes set by the account's rights; the window's own buttons then
 * tick, untick, copy and close. Values come from the main window's controls at the moment of
 * copying, not from the database. The tick boxes and kFields are matched by position alone, so a
 * field added or moved in one must be added or moved in the other.
 */
#include "views/ItemCopy.h"

#include "views/ViewWindows.h"
#include "views/frmMainClip.h"

#include "services/SharedState.h"
#include "mainwindow/layout/Rights.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Strings.h"
#include "services/ItemRegistry.h"

#include <functional>

namespace views {

namespace {

using detail::skip;

// The title carries its own ": " because the value is appended straight after it. The value is a
// function, not a string, so it reads the control when the copy is made and can join a number with
// its unit.
struct CopiedField {
    const char* title;
    std::function<std::string(const mainwindow::frmMain&)> value;
};

// The 36 fields in the order of frmMainClip::fields().
const CopiedField kFields[36] = {
    { "EQUIPMENT ID: ", [](auto& m) { return m.Text1.text(); } },
    { "DESCRIPTION: ", [](auto& m) { return m.Text2.text(); } },
    { "MODEL NUMBER: ", [](auto& m) { return m.Text3.text(); } },
    { "SERIAL NUMBER: ", [](auto& m) { return m.Text4.text(); } },
    { "CATEGORY (CLASS): ", [](auto& m) { return m.Combo2.text(); } },
    { "OPERATING STATUS: ", [](auto& m) { return m.Combo3.text(); } },
    { "PARENT ITEM: ", [](auto& m) { return m.Combo17.text(); } },
    { "BUILDING: ", [](auto& m) { return m.Combo12.text(); } },
    { "FLOOR: ", [](auto& m) { return m.Combo13.text(); } },
    { "LINE: ", [](auto& m) { return m.Combo14.text(); } },
    { "LOCATION: ", [](auto& m) { return m.Text25.text(); } },
    { "ADDRESS: ", [](auto& m) { return m.Text26.text(); } },
    { "CITY: ", [](auto& m) { return m.Text27.text(); } },
    { "STATE / PROVINCE: ", [](auto& m) { return m.Combo15.text(); } },
    { "ZIP CODE: ", [](auto& m) { return m.Text29.text(); } },
    { "COUNTRY: ", [](auto& m) { return m.Combo16.text(); } },
    { "ELECTRICAL REQUIREMENTS: ", [](auto& m) { return m.Text12.text(); } },
    { "VACUUM REQUIREMENTS: ", [](auto& m) { return m.Text13.text(); } },
    { "AIR REQUIREMENTS: ", [](auto& m) { return m.Text14.text(); } },
    { "WATER REQUIREMENTS: ", [](auto& m) { return m.Text6.text(); } },
    { "DIMENSIONS - WIDTH: ", [](auto& m) { return m.Text15.text() + " " + m.Combo4.text(); } },
    { "DIMENSIONS - HEIGHT: ", [](auto& m) { return m.Text16.text() + " " + m.Combo5.text(); } },
    { "DIMENSIONS - DEPTH: ", [](auto& m) { return m.Text17.text() + " " + m.Combo6.text(); } },
    { "WEIGHT: ", [](auto& m) { return m.Text18.text() + " " + m.Combo7.text(); } },
    { "MOVING INSTRUCTIONS / SPEC. PREC.: ", [](auto& m) { return m.Text21.text(); } },
    { "MANUFACTURER: ", [](auto& m) { return m.Combo9.text(); } },
    { "NOTES / COMMENTS: ", [](auto& m) { return m.Text48.text(); } },
    { "ASSOCIATED TEMPLATE: ", [](auto& m) { return m.Combo18.text(); } },
    { "ASSET NUMBER: ", [](auto& m) { return m.Text5.text(); } },
    { "COST CENTER: ", [](auto& m) { return m.Combo10.text(); } },
    { "DATE PURCHASED: ", [](auto& m) { return m.Text7.text(); } },
    { "DATE INSTALLED: ", [](auto& m) { return m.Text8.text(); } },
    { "WARRANTY EXPIRES: ", [](auto& m) { return m.Text9.text(); } },
    { "DATE RETIRED: ", [](auto& m) { return m.Text10.text(); } },
    { "PURCHASE PRICE: ", [](auto& m) { return m.Text11.text() + " " + m.Combo19.text(); } },
    { "DEPRECIATION %: ", [](auto& m) { return m.Combo11.text() + " PER " + m.Combo8.text(); } },
};

bool shows_financial_fields()
{
    // Level "2" is enough by itself; any other level needs ShowFin. The inputs are taken afresh on
    // each call, so a change of rights shows the next time the window opens.
    const auto in = mainwindow::RightsInputs::current();
    return mainwindow::EffectiveAccessLevel(in) == "2" || in.admin.ShowFin;
}

void select_all(frmMainClip& f)
{
    for (forms::CheckBox* box : f.fields())
        skip([&] {
            // Hidden boxes are passed over because the copy looks only at the tick, not at
            // visibility: ticking a hidden financial box would put its value on the clipboard for
            // an account that may not see it.
            if (box->visible())
                box->set_value(1, forms::FireEvents::Yes);
        });
}

void deselect_all(frmMainClip& f)
{
    // Unticking needs no visibility test, since a hidden box is to be unticked anyway.
    for (forms::CheckBox* box : f.fields())
        skip([&] { box->set_value(0, forms::FireEvents::Yes); });
}

}

std::string ItemClipboardText(const frmMainClip& f, bool withTitles)
{
    const auto& m = mainwindow::main_window();
    std::string text;
    // The index picks both the box and its kFields entry, so fields() must not hold more boxes
    // than the 36 entries of the table.
    for (std::size_t i = 0; i < f.fields().size(); ++i) {
        if (f.fields()[i]->value() != 1)
            continue;
        // Width 20 with unit "in" gives "DIMENSIONS - WIDTH: 20 in" with titles and "20 in"
        // without. Empty controls still give a line: a size is then a single blank, and the
        // depreciation reads " PER ".
        skip([&] { text += (withTitles ? kFields[i].title : "") + kFields[i].value(m) + "\r\n"; });
    }
    return text;
}

void CopyItemToClipboard(frmMainClip& f)
{
    // Clearing comes before the question, so the former clipboard content is gone whichever answer
    // is given.
    skip([] { forms::Clipboard::clear(); });
    const int answer = forms::MsgBox("Do you want field titles to accompany the data?",
        forms::vbYesNo + forms::vbInformation + forms::vbDefaultButton1, "Copy to Clipboard");
    // The box offers no way to cancel: every answer but Yes copies without titles.
    const std::string text = ItemClipboardText(f, answer == forms::vbYes);
    skip([&] { forms::Clipboard::set_text(text); });
}

void OpenItemCopy()
{
    auto& f = forms::instance<frmMainClip>();
    // The boxes are set before the modal show, which does not return until the window is closed.
    // Tick and visibility both follow the same right, because a box that was only hidden would
    // still be copied.
    const bool financial = shows_financial_fields();
    for (forms::CheckBox* box : f.financialBoxes()) {
        skip([&] { box->set_value(financial ? 1 : 0, forms::FireEvents::Yes); });
        skip([&] { box->set_visible(financial); });
    }
    detail::TakeHeaderLogo(f.Picture1);
    skip([&] { f.show(forms::Modal::Yes); });
}

void CopyButtonOfMainWindow()
{
    // Changes by other copies are taken in first, so that the test below and the later copy both
    // work on the main window as it stands afterwards.
    services::CatchUpWithOtherCopies();
    const auto& m = mainwindow::main_window();
    if (!m.Picture9.visible() || vb::Trim(m.List1.text()).empty())
        return; // no item shown
    OpenItemCopy();
}

void ConnectItemCopy(frmMainClip& f)
{
    f.on_load = [&f] {
        detail::TakeFadePicture(f.picFade);
        detail::MoveTitleForLargeFonts(f.Picture2, 4920, 370);
    };
    f.Command20.on_click = [&f] { CopyItemToClipboard(f); };
    f.Command4.on_click = [&f] { select_all(f); };
    f.Command3.on_click = [&f] { deselect_all(f); };
    f.Command5.on_click = [&f] { skip([&f] { f.unload(); }); };
}

}
