#include "ViewsFixture.h"

#include "views/ItemDetails.h"
#include "views/ItemView.h"
#include "views/ManufacturerItems.h"

#include "addin/clsMain.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"

#include <fstream>

namespace views {
namespace {

// The windows other programs open (iView, eView) and the details card, on a
// site whose data folder is the site path.
class HostWindowsTest : public testing::ViewsFixture {
protected:
    HostWindowsTest()
    {
        InstallViewServices();
        services::state().paths.gSitePath = (root / "data").string();
        services::state().data.gDataPath = "BEFORE";
        insert({ { "e_ID", "PUMP-1" }, { "e_Desc", " Feed pump " }, { "e_Width", " 30 " }, { "e_WidthUnit", "CM" },
            { "e_Height", vb::Variant::null() }, { "e_HeightUnit", "M" }, { "e_Depth", "4" }, { "e_Asset", "A-9 " },
            { "eManufacturer", "ACME" }, { "ParentItem", "TANK-3" } });
        insert({ { "e_ID", "VALVE-2" }, { "eManufacturer", "ACME" }, { "e_Desc", "Gate valve" } });
        insert({ { "e_ID", "TANK-3" }, { "e_Desc", "Tank" }, { "eManufacturer", "O`NEIL" } });
        insert({ { "e_ID", "BARE-4" }, { "eManufacturer", "" } });
        f.hide(); // these roads never show the main window
    }

    void write_file(const std::string& name, const std::string& bytes)
    {
        std::ofstream((root / "data" / name).string(), std::ios::binary) << bytes;
    }
    void set_image(const std::string& id, const vb::Variant& path)
    {
        execute("UPDATE Equip SET Image = ? WHERE e_ID = ?", { path, id });
    }
    frmEquipView& view() { return forms::instance<frmEquipView>(); }
    frmEView& eview() { return forms::instance<frmEView>(); }

    addin::clsMain main;
};

// A PNG header of 20 x 10 pixels is all the picture loader reads.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x14\0\0\0\x0a\x08\x02\0\0\0", 29);

TEST_F(HostWindowsTest, ItemViewFindsTheItemByTrimmedUpperCasedIdAndShowsItInFront)
{
    EXPECT_EQ(main.iView("  pump-1 "), 1);
    EXPECT_EQ(services::state().data.gDataPath, (root / "data").string());
    EXPECT_TRUE(view().visible());
    EXPECT_FALSE(view().shown_modal());
    EXPECT_FALSE(driver.is_top_most(view())); // on, then at once off
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(view().label19.caption(), "PUMP-1");
    EXPECT_EQ(view().Label18.caption(), "Feed pump");
    EXPECT_EQ(view().Label44.caption(), "A-9");
    EXPECT_EQ(view().Label39.caption(), "30 CM");
    EXPECT_EQ(view().Label40.caption(), " M");
    EXPECT_EQ(view().Label41.caption(), "4 ");
    EXPECT_EQ(view().Label42.caption(), " ");
    EXPECT_EQ(view().Label36.caption(), "TANK-3");
    EXPECT_EQ(view().Image3.picture().path(), "no-image.png");
    EXPECT_EQ(items::edit_state().gImagePath, "");

    // A second call refills the open window and brings it to the front again.
    EXPECT_EQ(main.iView("valve-2"), 1);
    EXPECT_EQ(view().label19.caption(), "VALVE-2");
    EXPECT_EQ(view().Label39.caption(), " ");
    EXPECT_TRUE(view().visible());
    // An unknown identifier leaves it as it is, silently.
    EXPECT_EQ(main.iView("nobody"), 0);
    EXPECT_EQ(main.iView("o'neil"), 0);
    EXPECT_EQ(view().label19.caption(), "VALVE-2");
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(HostWindowsTest, ItemPicturesPlaceholdersAndCaseOfStoredPaths)
{
    write_file("pump.png", kPng);
    write_file("notes.png", "not a picture");
    const std::string folder = vb::UCase((root / "data").string());
    const std::pair<vb::Variant, std::string> cases[] = {
        { vb::Variant::null(), "no-image.png" },
        { "   ", "no-image.png" },
        { folder + "/PUMP.PNG ", (root / "data" / "pump.png").string() },
        { (root / "data" / "missing.png").string(), "camera.png" },
        { (root / "data" / "notes.png").string(), "camera.png" },
    };
    for (const auto& [stored, shown] : cases) {
        SCOPED_TRACE(vb::text_of(stored));
        set_image("PUMP-1", stored);
        EXPECT_EQ(main.iView("PUMP-1"), 1);
        EXPECT_EQ(view().Image3.picture().path(), shown);
        EXPECT_EQ(items::edit_state().gImagePath, vb::Trim(vb::text_of(stored)).empty() ? "" : vb::text_of(stored));
    }
    view().Image3.fire_click();
    ASSERT_EQ(zoomed.size(), 1u);
    EXPECT_EQ(zoomed[0].path(), "camera.png");
    EXPECT_TRUE(driver.boxes().empty());

    // A path in capitals that fits two files shows the camera and says which
    // path it is.
    write_file("PUMP.PNG", kPng);
    set_image("PUMP-1", folder + "/PUMP.PNG");
    EXPECT_EQ(main.iView("PUMP-1"), 1);
    EXPECT_EQ(view().Image3.picture().path(), "camera.png");
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "Ambiguous Path");
    EXPECT_EQ(driver.last_box().text, vb::ambiguous_path_text({ folder + "/PUMP.PNG" }));
}

TEST_F(HostWindowsTest, ItemViewFailuresAreReportedOnceAsKD157)
{
    // No data folder at all: the folder stays, nothing is opened.
    services::state().paths.gSitePath = "";
    const std::string app = vb::app_path();
    vb::set_app_path(root.string());
    EXPECT_EQ(main.iView("PUMP-1"), 0);
    vb::set_app_path(app);
    EXPECT_EQ(services::state().data.gDataPath, "BEFORE");
    ASSERT_EQ(errors(), std::vector<std::string> { "KD157 : Retrieval Error" });
    EXPECT_NE(driver.last_box().text.find("ActiveDB"), std::string::npos);

    // A folder without the database: one try at the limit of 0.
    driver.clear_boxes();
    host->clear();
    services::state().paths.gSitePath = (root / "missing").string();
    EXPECT_EQ(main.iView("PUMP-1"), 0);
    EXPECT_EQ(errors(), std::vector<std::string> { "KD157 : Retrieval Error" });
    EXPECT_EQ(log_lines(), std::vector<std::string> { "ERROR: KD157 : Retrieval Error" });
    EXPECT_FALSE(forms::is_loaded<frmEquipView>());
}

TEST_F(HostWindowsTest, ClosingEndsTheProcessOnlyWhenNoOtherWindowIsOpen)
{
    ASSERT_EQ(main.iView("PUMP-1"), 1);
    // The card and the image zoom close without ending anything.
    driver.on_modal("frmEquipDetail", [](forms::Form& card) { card.press_key(forms::vbKeyEscape); });
    ShowItemDetails("TANK-3");
    EXPECT_FALSE(driver.ended());

    f.show(); // a main window started in the same process keeps its work
    view().press_key(forms::vbKeyEscape);
    EXPECT_FALSE(driver.ended());
    EXPECT_FALSE(forms::is_loaded<frmEquipView>());

    f.hide();
    ASSERT_EQ(main.eView("", "acme"), 1);
    EXPECT_THROW(eview().press_key(forms::vbKeyEscape), forms::ProgramEnded);
    EXPECT_TRUE(driver.ended());
}

TEST_F(HostWindowsTest, ManufacturerItemsInStoredOrderWithTheFirstShown)
{
    set_image("PUMP-1", "   ");
    EXPECT_EQ(main.eView("C-1", "acme"), 1);
    ASSERT_EQ(eview().List1.list_count(), 2);
    EXPECT_EQ(eview().List1.list(0), "PUMP-1: Feed pump");
    EXPECT_EQ(eview().List1.list(1), "VALVE-2: Gate valve");
    EXPECT_EQ(eview().Label1.caption(), "acme");
    EXPECT_EQ(eview().Label12.caption(), "2");
    EXPECT_EQ(eview().List1.list_index(), 0);
    EXPECT_EQ(eview().Text1.text(), "PUMP-1");
    EXPECT_EQ(eview().Text2.text(), "Feed pump");
    EXPECT_EQ(eview().Text7.text(), "TANK-3");
    EXPECT_TRUE(eview().visible());

    // The parent's card, by F2 in the parent box.
    driver.on_modal("frmEquipDetail", [](forms::Form& form) {
        auto& card = static_cast<frmEquipDetail&>(form);
        EXPECT_EQ(card.Text1.text(), "TANK-3");
        EXPECT_EQ(card.Text2.text(), "Tank");
        card.Command25.user_click();
    });
    eview().Text7.set_focus();
    eview().press_key(forms::vbKeyF2);
    EXPECT_EQ(driver.modal_windows_shown().size(), 1u);

    // A second call refills in place; an apostrophe is a name like any other.
    EXPECT_EQ(main.eView("", "o`neil"), 1);
    EXPECT_EQ(eview().Label12.caption(), "1");
    EXPECT_EQ(eview().Text1.text(), "TANK-3");
    EXPECT_EQ(main.eView("", "o'neil"), 1);
    EXPECT_EQ(eview().Label12.caption(), "0");
    EXPECT_EQ(eview().Text1.text(), "TANK-3"); // no click without an entry
    EXPECT_EQ(main.eView("X", ""), 1);
    EXPECT_EQ(eview().List1.list(0), "BARE-4: ");
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_EQ(main.eView(" ", " "), 1);
}

// Another copy may delete the shown item's parent, or rename it away, while
// the window shows: its "i" says the parent is gone under that name instead
// of showing an empty card, and the window goes on working.
TEST_F(HostWindowsTest, AParentGoneFromUnderItsNameIsSaidNotShownAsAnEmptyCard)
{
    const char* const ways[] = { "DELETE FROM Equip WHERE e_ID = 'TANK-3'",
        "UPDATE Equip SET e_ID = 'TANK-9' WHERE e_ID = 'TANK-3'" };
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        driver.clear_boxes();
        ASSERT_EQ(main.eView("C-1", "ACME"), 1);
        ASSERT_EQ(eview().Text7.text(), "TANK-3");
        execute(way);
        const std::size_t cards = driver.modal_windows_shown().size();
        eview().Text7.set_focus();
        eview().press_key(forms::vbKeyF2);
        EXPECT_EQ(driver.modal_windows_shown().size(), cards) << "no empty card";
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.boxes()[0].text, "Equipment ID TANK-3 does not exist.");
        EXPECT_EQ(driver.boxes()[0].title, "ID Not Found");
        EXPECT_FALSE(f.visible()) << "the main window stays unshown";

        // The next entry shows, and a parent still stored still shows its card.
        eview().List1.set_list_index(1, forms::FireEvents::Yes);
        EXPECT_EQ(eview().Text1.text(), "VALVE-2");
        eview().List1.set_list_index(0, forms::FireEvents::Yes);
        execute("UPDATE Equip SET ParentItem = 'VALVE-2' WHERE e_ID = 'PUMP-1'");
        eview().List1.set_list_index(1, forms::FireEvents::Yes);
        eview().List1.set_list_index(0, forms::FireEvents::Yes);
        ASSERT_EQ(eview().Text7.text(), "VALVE-2");
        std::string shown;
        driver.on_modal("frmEquipDetail", [&](forms::Form& form) {
            auto& card = static_cast<frmEquipDetail&>(form);
            shown = card.Text1.text();
            card.Command25.user_click();
        });
        eview().Text7.set_focus();
        eview().press_key(forms::vbKeyF2);
        EXPECT_EQ(shown, "VALVE-2");
        EXPECT_EQ(driver.boxes().size(), 1u);

        execute("DELETE FROM Equip WHERE e_ID IN ('TANK-3', 'TANK-9')");
        insert({ { "e_ID", "TANK-3" }, { "e_Desc", "Tank" }, { "eManufacturer", "O`NEIL" } });
        execute("UPDATE Equip SET ParentItem = 'TANK-3' WHERE e_ID = 'PUMP-1'");
    }
}

TEST_F(HostWindowsTest, AnUnreadableDatabaseIsReportedNotShownAsACompanyWithoutItems)
{
    services::state().paths.gSitePath = (root / "missing").string();
    EXPECT_EQ(main.eView("", "ACME"), 1);
    EXPECT_EQ(errors(), std::vector<std::string> { "KD145 : Retrieval Failed" });
    EXPECT_EQ(eview().Label12.caption(), "0");
    EXPECT_TRUE(eview().visible());
}

// Another copy deletes a listed item: its click says once that it does not
// exist, as the main listing does, and the entry leaves the list with its
// count and its details; no retrieval failure is reported or logged, and
// the next click shows another item.
TEST_F(HostWindowsTest, AnEntryAnotherCopyDeletedIsLetGoOfWithOneBoxAndTheNextClickWorks)
{
    ASSERT_EQ(main.eView("", "ACME"), 1);
    ASSERT_EQ(eview().Label12.caption(), "2");
    execute("DELETE FROM Equip WHERE e_ID = 'VALVE-2'");
    eview().List1.user_click_row(1);

    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "ID Not Found");
    EXPECT_EQ(driver.last_box().text, "Equipment ID VALVE-2 does not exist.");
    EXPECT_TRUE(log_lines().empty()) << log_lines().front();
    ASSERT_EQ(eview().List1.list_count(), 1);
    EXPECT_EQ(eview().List1.list(0), "PUMP-1: Feed pump");
    EXPECT_EQ(eview().Label12.caption(), "1");
    EXPECT_EQ(eview().Text1.text(), "");
    EXPECT_EQ(eview().Image3.picture().path(), "no-image.png");

    eview().List1.user_click_row(0);
    EXPECT_EQ(eview().Text1.text(), "PUMP-1");
    EXPECT_EQ(driver.boxes().size(), 1u);
}

TEST_F(HostWindowsTest, TheSummaryFillsTrimmedValuesOrNothing)
{
    services::state().data.gDataPath = (root / "data").string();
    LoadItemSummary("PUMP-1");
    auto& card = forms::instance<frmEquipDetail>();
    EXPECT_EQ(card.Text2.text(), "Feed pump");
    EXPECT_EQ(card.Text12.text(), "A-9");
    EXPECT_EQ(card.Text8.text(), "TANK-3");
    card.unload();

    LoadItemSummary("pump-1 "); // as passed: no such identifier
    LoadItemSummary("O'NEIL");
    EXPECT_EQ(forms::instance<frmEquipDetail>().Text1.text(), "");
    EXPECT_TRUE(driver.boxes().empty());

    break_data_folder();
    LoadItemSummary("PUMP-1");
    EXPECT_EQ(errors(), std::vector<std::string> { "KD161 : Retrieval Error" });
    EXPECT_EQ(log_lines(), std::vector<std::string> { "ERROR: KD161 : Retrieval Error" });
}


// The main window's parent button (also F2 in the parent box): the card of
// the identifier before the first ":", trimmed, with the main window's logo;
// nothing for a blank parent; a summary that cannot be read is reported and
// the card still shows.
TEST_F(HostWindowsTest, TheMainWindowsParentButtonShowsTheCardOfTheIdentifierBeforeTheFirstColon)
{
    services::state().data.gDataPath = (root / "data").string();
    f.Picture1.set_picture(forms::Picture("logo.png", 85, 62));
    const char* const parents[] = { "TANK-3 : Tank", "VALVE-2", " PUMP-1 : A : B", " " };
    for (const char* entry : parents)
        f.Combo17.add_item(entry);
    std::vector<std::string> cards;
    auto read_card = [&] {
        driver.on_modal("frmEquipDetail", [&](forms::Form& form) {
            auto& card = static_cast<frmEquipDetail&>(form);
            cards.push_back(card.Text1.text());
            EXPECT_EQ(card.Picture1.picture().path(), "logo.png");
            card.Command25.user_click();
        });
    };
    for (const char* entry : parents) {
        f.Combo17.set_text(entry, forms::FireEvents::No);
        if (!vb::Trim(entry).empty())
            read_card();
        f.Command49.fire_click();
    }
    EXPECT_EQ(cards, (std::vector<std::string> { "TANK-3", "VALVE-2", "PUMP-1" }));
    EXPECT_TRUE(driver.boxes().empty());

    break_data_folder();
    f.Combo17.set_text("TANK-3 : Tank", forms::FireEvents::No);
    read_card();
    f.Command49.fire_click();
    EXPECT_EQ(errors(), std::vector<std::string> { "KD161 : Retrieval Error" });
    EXPECT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards.back(), "");
}

}
}
