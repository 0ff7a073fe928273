/*
 * Drives the item zoom window from the main window and checks what it shows, which rights it
 * grants and which further windows it opens. A test sets the main window's fields and the shared
 * account, settings and edit-mode state, then scripts the modal windows it expects and clicks. The
 * scripted handler runs while its window is open, so handlers for windows opened from the zoom are
 * registered inside the zoom's own handler. Results are gathered in locals, the driver's records
 * and the fixture's vectors, and mostly checked once the zoom has closed.
 */
#include "ViewsFixture.h"

#include "views/ZoomWindow.h"

#include "platform/com/fakes/FakeSiblings.h"
#include "templates/frmTemplate.h"
#include "services/windows/frmDataZoom.h"

namespace views {
namespace {

using com::fakes::FakeClass;
using com::fakes::FakeContacts;

// Starts from a selected item, PUMP-1, whose parent TANK-3 also exists, because the zoom opens
// only for a shown and selected item. Settings count as read and the level is "2", which grants
// both the financial panel and printing, so a test that needs narrower rights lowers the level
// itself.
class ZoomWindowTest : public testing::ViewsFixture {
protected:
    ZoomWindowTest()
    {
        insert({ { "e_ID", "PUMP-1" }, { "e_Desc", "Feed pump" }, { "ParentItem", "TANK-3" } });
        insert({ { "e_ID", "TANK-3" }, { "e_Desc", "Tank" } });
        start_up();
        select("PUMP-1");
        services::state().settings.gSettingsLoaded = true;
        services::state().account.gAccessLevel = "2";
    }

    // Opens the zoom from the main window; `act` runs in it and closes it.
    void zoom(std::function<void(frmZoom&)> act)
    {
        // The handler has to be in place before the click, which opens the window and comes back
        // only after `act` has run; that is why callers may capture locals by reference. An `act`
        // that leaves the window open breaks this.
        driver.on_modal("frmZoom", [act](forms::Form& form) { act(static_cast<frmZoom&>(form)); });
        f.Command48.fire_click();
    }
};

// Checks each row twice: the decision on its own, then its effect on the zoom and on the copy
// window opened from it, in both edit modes.
TEST_F(ZoomWindowTest, RightsTable)
{
    // `expected` lists the financial panel first and printing second.
    struct Case {
        const char* level;
        bool settingsRead;
        bool showFin, printOK;
        ZoomRights expected;
    };
    // Level "1" prints without PrintOK but needs ShowFin for the financial panel, so { false, true
    // } turns into { true, true } once ShowFin is on. Level "0" has neither right until the
    // switches grant them, and level "7" with PrintOK alone gets printing only.
    const Case cases[] = {
        { "2", true, false, false, { true, true } },
        { "1", true, false, false, { false, true } },
        { "1", true, true, false, { true, true } },
        { "0", true, false, false, { false, false } },
        { "0", true, true, true, { true, true } },
        // Unread settings count every switch off; the level stays.
        { "2", false, false, false, { true, true } },
        { "0", false, true, true, { false, false } },
        { "7", true, false, true, { false, true } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + (c.settingsRead ? "" : " unread"));
        auto& s = services::state();
        s.account.gAccessLevel = c.level;
        s.settings.gSettingsLoaded = c.settingsRead;
        s.admin.ShowFin = c.showFin;
        s.admin.PrintOK = c.printOK;
        EXPECT_EQ(DecideZoomRights(mainwindow::RightsInputs::current()), c.expected);

        for (const char* mode : { "", "EDIT" }) {
            mainwindow::edit_mode_state().gEditMode = mode;
            // Emptied for each pass, so the comparison below also proves that the attachments
            // opened exactly once.
            attachments.clear();
            bool copyBoxes = false;
            zoom([&](frmZoom& z) {
                EXPECT_EQ(z.Picture17.visible(), c.expected.financialPanel);
                EXPECT_EQ(z.Command20.enabled(), c.expected.print);
                // Command31 opens the copy window from within the zoom, so its handler is
                // registered here, ahead of that click. Check26 stands for the copy window's
                // financial boxes, which must follow the same right as the zoom's panel.
                driver.on_modal("frmMainClip", [&](forms::Form& form) {
                    copyBoxes = static_cast<frmMainClip&>(form).Check26.visible();
                    form.press_key(forms::vbKeyEscape);
                });
                z.Command31.user_click();
                z.Command12.user_click();
                // Closes the zoom, so it comes after the other clicks.
                z.Command25.user_click();
            });
            EXPECT_EQ(copyBoxes, c.expected.financialPanel);
            // The braces build a vector of one flag: the opener is told true under "EDIT" and
            // false under a blank mode.
            EXPECT_EQ(attachments, std::vector<bool> { std::string(mode) == "EDIT" });
        }
    }
    // The mode is shared state outside the fixture, so it is put back to blank.
    mainwindow::edit_mode_state().gEditMode = "";
}

// Every field its own text, so a box fed from the wrong field shows; the
// texts go over as they stand, the dates as shown, never their stored twins.
TEST_F(ZoomWindowTest, TakesTheFortyFieldTextsAsTheyStandAndThePictures)
{
    // The spaces around " PUMP " and the line break in Text21 would expose any trimming or
    // reformatting on the way over.
    const std::vector<std::pair<forms::TextBox*, const char*>> texts { { &f.Text1, "P-100" }, { &f.Text2, " PUMP " },
        { &f.Text3, "M3" }, { &f.Text4, "S4" }, { &f.Text5, "A-5" }, { &f.Text6, "WATER" }, { &f.Text7, "05/03/2024" },
        { &f.Text8, "D8" }, { &f.Text9, "D9" }, { &f.Text10, "D10" }, { &f.Text11, "1200" }, { &f.Text12, "240V" },
        { &f.Text13, "VAC" }, { &f.Text14, "AIR" }, { &f.Text15, "40" }, { &f.Text16, "16" }, { &f.Text17, "17" },
        { &f.Text18, "18" }, { &f.Text25, "LOC" }, { &f.Text26, "ADDR" }, { &f.Text27, "CITY" }, { &f.Text29, "ZIP" },
        { &f.Text21, "MOVE\r\nSLOWLY" } };
    // Events stay off so that the main window's change handlers cannot alter the texts being set
    // up.
    for (auto [box, text] : texts)
        box->set_text(text, forms::FireEvents::No);
    // The stored twin of Text7's date, with day and month swapped; the zoom's Text7 must still
    // read 05/03/2024.
    f.Text20.set_text("03/05/2024", forms::FireEvents::No);
    const std::vector<std::pair<forms::ComboBox*, const char*>> combos { { &f.Combo2, "PUMPS" }, { &f.Combo3, " " },
        { &f.Combo17, "" }, { &f.Combo12, "B1" }, { &f.Combo13, "F1" }, { &f.Combo14, "L1" }, { &f.Combo15, "ST" },
        { &f.Combo16, "CTRY" }, { &f.Combo4, "IN" }, { &f.Combo5, "CM" }, { &f.Combo6, "MM" }, { &f.Combo7, "KG" },
        { &f.Combo9, "ACME" }, { &f.Combo10, "CC1" }, { &f.Combo19, "USD" }, { &f.Combo11, "10%" },
        { &f.Combo8, "YEAR" } };
    for (auto [combo, text] : combos) {
        combo->clear();
        combo->add_item(text);
        combo->set_text(text, forms::FireEvents::No);
    }
    f.Image3.set_picture(forms::Picture("item.png", 87, 55));
    f.Picture1.set_picture(forms::Picture("logo.png", 85, 62));
    f.Command12.set_picture(forms::Picture("attached.png", 32, 24));

    // The numbers are those of the zoom's text boxes. The main window's text boxes keep their
    // number, while combos land elsewhere: Combo2's "PUMPS" goes to Text19, Combo17's blank to
    // Text22 and Combo9's "ACME" to Text40.
    const std::vector<std::pair<int, std::string>> expected { { 1, "P-100" }, { 2, " PUMP " }, { 3, "M3" }, { 4, "S4" },
        { 5, "A-5" }, { 6, "WATER" }, { 7, "05/03/2024" }, { 8, "D8" }, { 9, "D9" }, { 10, "D10" }, { 11, "1200" },
        { 12, "240V" }, { 13, "VAC" }, { 14, "AIR" }, { 15, "40" }, { 16, "16" }, { 17, "17" }, { 18, "18" },
        { 19, "PUMPS" }, { 20, " " }, { 21, "MOVE\r\nSLOWLY" }, { 22, "" }, { 23, "B1" }, { 24, "F1" }, { 25, "LOC" },
        { 26, "ADDR" }, { 27, "CITY" }, { 28, "L1" }, { 29, "ZIP" }, { 30, "ST" }, { 31, "CTRY" }, { 32, "IN" },
        { 33, "CM" }, { 34, "MM" }, { 35, "KG" }, { 36, "CC1" }, { 37, "USD" }, { 38, "YEAR" }, { 39, "10%" },
        { 40, "ACME" } };
    zoom([&](frmZoom& z) {
        for (auto [number, text] : expected)
            EXPECT_EQ(static_cast<forms::TextBox&>(*z.find("Text" + std::to_string(number))).text(), text)
                << "Text" << number;
        EXPECT_EQ(z.Image3.picture().path(), "item.png");
        EXPECT_EQ(z.Picture1.picture().path(), "logo.png");
        EXPECT_EQ(z.Command12.picture().path(), "attached.png");
        z.Command25.user_click();
    });
    EXPECT_EQ(driver.modal_windows_shown(), std::vector<std::string> { "frmZoom" });
}

// Zoom and copy act on the item the detail pane shows and the listing's
// selected entry; without either nothing opens (an unscripted window would
// fail the test).
TEST_F(ZoomWindowTest, ZoomAndCopyNeedAShownItemAndASelectedEntry)
{
    // Each button is tried with one condition missing at a time: first the pane hidden with the
    // entry selected, then the pane shown with no entry. The selection is restored so the second
    // button starts from the same state.
    for (forms::CommandButton* button : { &f.Command48, &f.Command31 }) {
        const int entry = f.List1.list_index();
        f.Picture9.set_visible(false);
        button->fire_click();
        f.Picture9.set_visible(true);
        f.List1.set_list_index(-1, forms::FireEvents::No);
        button->fire_click();
        f.List1.set_list_index(entry, forms::FireEvents::No);
    }
    EXPECT_TRUE(driver.modal_windows_shown().empty());
}

TEST_F(ZoomWindowTest, CaptionsHandTheirValuesToTheDataZoom)
{
    // A value and its unit are joined by a space: "12" and "IN" give "12 IN". The empty Text16
    // keeps the space, giving " M", and the rate joins its period as "10% PER YEAR".
    f.Text15.set_text("12", forms::FireEvents::Yes);
    f.Combo4.add_item("IN");
    f.Combo4.set_text("IN", forms::FireEvents::No);
    f.Text16.set_text("", forms::FireEvents::Yes);
    f.Combo5.add_item("M");
    f.Combo5.set_text("M", forms::FireEvents::No);
    f.Text17.set_text("7", forms::FireEvents::Yes);
    f.Combo11.add_item("10%");
    f.Combo11.set_text("10%", forms::FireEvents::No);
    f.Combo8.add_item("YEAR");
    f.Combo8.set_text("YEAR", forms::FireEvents::No);
    std::vector<std::string> shown;
    zoom([&](frmZoom& z) {
        for (forms::Label* caption : { &z.Label20, &z.Label22, &z.Label23, &z.Label27, &z.Label4, &z.Label32 }) {
            // Scripted anew for each caption, as each click opens its own data zoom.
            driver.on_modal("frmDataZoom", [&](forms::Form& form) {
                shown.push_back(static_cast<services::frmDataZoom&>(form).Text1.text());
                form.press_key(forms::vbKeyEscape);
            });
            caption->fire_click();
        }
        z.Label28.fire_click(); // answers no click: a window would fail the test
        z.press_key(forms::vbKeyEscape);
    });
    EXPECT_EQ(shown,
        (std::vector<std::string> { "12 IN", " M", "7 " + f.Combo6.text(), "10% PER YEAR", "Feed pump", "" }));
    // Escape must unload the zoom, not merely hide it.
    EXPECT_FALSE(forms::is_loaded<frmZoom>());
}

// A blank manufacturer brings up the missing-information box without calling the contacts program,
// a named one is passed on in capitals, and an absent program gives the invalid-link box.
TEST_F(ZoomWindowTest, ManufacturerBlankMissingAndUnknown)
{
    FakeClass<FakeContacts> contacts(com::kContactsProgId);
    contacts.script->answer("CView", vb::Variant::integer(0));
    for (const char* company : { " ", "gone co" }) {
        companies({ company });
        f.Combo9.set_text(company, forms::FireEvents::No);
        zoom([](frmZoom& z) {
            // Text40 holds the manufacturer taken from Combo9, and F2 acts on the box that has the
            // focus.
            z.Text40.set_focus();
            z.press_key(forms::vbKeyF2);
            z.Command25.user_click();
        });
    }
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Missing Information" });
    // One call over both passes shows that the blank name never reached CView.
    ASSERT_EQ(contacts.script->calls_of("CView").size(), 1u);
    EXPECT_EQ(vb::text_of(contacts.script->calls_of("CView")[0].args.at(1)), "GONE CO");

    driver.clear_boxes();
    // Makes the contacts class unavailable for the rest of the test, while Combo9 still holds
    // "gone co".
    com::ScopedAbsence absent(com::kContactsProgId);
    zoom([](frmZoom& z) {
        z.Command39.user_click();
        z.Command25.user_click();
    });
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Invalid Link" });
}

// The parent's card must get only the identifier, so "TANK-3 : Tank" is cut down to "TANK-3".
TEST_F(ZoomWindowTest, ParentCardTemplateAndF2Elsewhere)
{
    f.Combo17.add_item("TANK-3 : Tank");
    f.Combo17.set_text("TANK-3 : Tank", forms::FireEvents::No);
    std::string cardId;
    zoom([&](frmZoom& z) {
        driver.on_modal("frmEquipDetail", [&](forms::Form& form) {
            cardId = static_cast<frmEquipDetail&>(form).Text1.text();
            form.press_key(forms::vbKeyEscape);
        });
        z.Text22.set_focus();
        z.press_key(forms::vbKeyF2);
        z.Text2.set_focus();
        z.press_key(forms::vbKeyF2); // nothing
        z.Command14.user_click();   // no template
        // Goes to the fixture's recording opener, so it adds to `zoomed` and not to the modal
        // windows listed below.
        z.Image3.fire_click();
        z.Command25.user_click();
    });
    EXPECT_EQ(cardId, "TANK-3");
    EXPECT_EQ(driver.modal_windows_shown(), (std::vector<std::string> { "frmZoom", "frmEquipDetail" }));
    EXPECT_EQ(box_titles(), std::vector<std::string> { "No Template" });
    EXPECT_EQ(zoomed.size(), 1u);
}

// With level "1" and RegEdit on, the edit mode alone decides the buttons: under "EDIT" Command4
// shows enabled and Command3 is disabled, otherwise Command4 is hidden and Command31 takes its
// place.
TEST_F(ZoomWindowTest, TemplateWindowButtonsFollowTheEditMode)
{
    f.Combo18.add_item("BOILERS");
    f.Combo18.set_text("BOILERS", forms::FireEvents::No);
    services::state().account.gAccessLevel = "1";
    services::state().admin.RegEdit = true;
    for (const char* mode : { "", "EDIT" }) {
        mainwindow::edit_mode_state().gEditMode = mode;
        driver.on_modal("frmTemplate", [mode](forms::Form& form) {
            auto& t = static_cast<templates::frmTemplate&>(form);
            if (std::string(mode) == "EDIT") {
                EXPECT_TRUE(t.Command4.visible());
                EXPECT_TRUE(t.Command4.enabled());
                EXPECT_FALSE(t.Command3.enabled());
            } else {
                EXPECT_FALSE(t.Command4.visible());
                EXPECT_EQ(t.Command31.left(), t.Command4.left());
            }
            // Ends the template window so that control returns to the zoom, whose next click
            // closes it.
            form.unload();
        });
        zoom([](frmZoom& z) {
            z.Command14.user_click();
            z.Command25.user_click();
        });
    }
    mainwindow::edit_mode_state().gEditMode = "";
}

}
}
