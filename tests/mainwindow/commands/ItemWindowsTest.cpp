#include "KeysFixture.h"

#include "mainwindow/commands/CommandWindows.h"
#include "mainwindow/commands/CompanionWindows.h"
#include "mainwindow/commands/ConnectMainCommands.h"
#include "mainwindow/commands/ItemZoom.h"

#include "platform/forms/CheckBox.h"
#include "platform/forms/Image.h"
#include "platform/forms/Picture.h"
#include "platform/vb/Error.h"

#include <functional>
#include <string>
#include <vector>

namespace mainwindow {
namespace {

using forms::FireEvents;

template<typename T>
T& named(forms::Form& w, const std::string& name)
{
    return dynamic_cast<T&>(*w.find(name));
}

// The main window showing an item, with this folder's commands connected;
// the windows they open are the least ones unless a test installs its own.
class ItemWindowsTest : public testing::KeysFixture {
protected:
    ItemWindowsTest()
    {
        ConnectMainCommands();
        f.List1.clear();
        f.List1.add_item("P-100: PUMP");
        f.List1.set_list_index(0, FireEvents::No);
        f.Picture9.set_visible(true);
        f.Picture1.set_picture(forms::Picture("logo.png", 85, 62));
        f.picFade.set_picture(forms::Picture("fade.png", 400, 12));
    }
    ~ItemWindowsTest() override { command_windows() = saved; }

    void rights(const char* level, bool loaded = true)
    {
        services::state().account.gAccessLevel = level;
        services::state().settings.gSettingsLoaded = loaded;
    }

    // The next modal opening of `name`: `look` sees the window, then Esc closes it.
    void expect(const std::string& name, std::function<void(forms::Form&)> look = {})
    {
        driver.on_modal(name, [look](forms::Form& w) {
            if (look)
                look(w);
            w.press_key(forms::vbKeyEscape);
        });
    }
    size_t shown() const { return driver.modal_windows_shown().size(); }

    CommandWindows saved = command_windows();
};

// ---- Zoom ------------------------------------------------------------------------

TEST_F(ItemWindowsTest, ZoomTakesTheFortyFieldTextsAsTheyStand)
{
    // Every field its own text, so a box fed from the wrong field shows.
    const std::vector<std::pair<int, std::string>> expected {
        { 1, "P-100" }, { 2, " PUMP " }, { 3, "M3" }, { 4, "S4" }, { 5, "A-5" }, { 6, "WATER" }, { 7, "05/03/2024" },
        { 8, "D8" }, { 9, "D9" }, { 10, "D10" }, { 11, "1200" }, { 12, "240V" }, { 13, "VAC" }, { 14, "AIR" },
        { 15, "40" }, { 16, "16" }, { 17, "17" }, { 18, "18" }, { 19, "PUMPS" }, { 20, " " }, { 22, "" },
        { 23, "B1" }, { 24, "F1" }, { 28, "L1" }, { 25, "LOC" }, { 26, "ADDR" }, { 27, "CITY" }, { 29, "ZIP" },
        { 30, "ST" }, { 31, "CTRY" }, { 21, "MOVE\r\nSLOWLY" }, { 32, "IN" }, { 33, "CM" }, { 34, "MM" },
        { 35, "KG" }, { 40, "ACME" }, { 36, "CC1" }, { 37, "USD" }, { 39, "10%" }, { 38, "YEAR" },
    };
    const std::vector<forms::TextBox*> texts { &f.Text1, &f.Text2, &f.Text3, &f.Text4, &f.Text5, &f.Text6, &f.Text7,
        &f.Text8, &f.Text9, &f.Text10, &f.Text11, &f.Text12, &f.Text13, &f.Text14, &f.Text15, &f.Text16, &f.Text17,
        &f.Text18 };
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i]->set_text(expected[i].second, FireEvents::No);
    f.Text20.set_text("03/05/2024", FireEvents::No); // the stored twin is never shown
    for (auto [box, text] : { std::pair { &f.Text25, "LOC" }, { &f.Text26, "ADDR" }, { &f.Text27, "CITY" },
             { &f.Text29, "ZIP" }, { &f.Text21, "MOVE\r\nSLOWLY" } })
        box->set_text(text, FireEvents::No);
    fill(f.Combo2, { "PUMPS" }, "PUMPS");
    fill(f.Combo3, { " ", "IN SERVICE" }, " ");
    f.Combo17.clear();
    const std::vector<std::pair<forms::ComboBox*, const char*>> combos { { &f.Combo12, "B1" }, { &f.Combo13, "F1" },
        { &f.Combo14, "L1" }, { &f.Combo15, "ST" }, { &f.Combo16, "CTRY" }, { &f.Combo4, "IN" }, { &f.Combo5, "CM" },
        { &f.Combo6, "MM" }, { &f.Combo7, "KG" }, { &f.Combo9, "ACME" }, { &f.Combo10, "CC1" }, { &f.Combo19, "USD" },
        { &f.Combo11, "10%" }, { &f.Combo8, "YEAR" } };
    for (auto [combo, text] : combos)
        fill(*combo, { text }, text);

    ASSERT_EQ(ZoomCopies().size(), 40u);
    expect("frmZoom", [&](forms::Form& z) {
        for (auto [box, text] : expected)
            EXPECT_EQ(named<forms::TextBox>(z, "Text" + std::to_string(box)).text(), text) << "Text" << box;
    });
    f.Command48.fire_click();
    EXPECT_EQ(shown(), 1u);
}

TEST_F(ItemWindowsTest, ZoomPanelPrintAndPicturesFollowTheRightsAndTheItem)
{
    struct Case {
        const char* level;
        bool loaded;
        bool showFin;
        bool printOK;
        bool panel;
        bool print;
    };
    const Case cases[] = {
        { "2", true, false, false, true, true },
        { "1", true, false, false, false, true },
        { "0", true, true, false, true, false },
        { "0", true, false, true, false, true },
        { "2", false, false, false, false, false }, // a failed settings load reads as read-only
    };
    f.Image3.set_picture(forms::Picture("item.png", 87, 55));
    f.Command12.set_picture(forms::Picture("attached.png", 32, 24));
    for (const Case& c : cases) {
        rights(c.level, c.loaded);
        services::state().admin.ShowFin = c.showFin;
        services::state().admin.PrintOK = c.printOK;
        expect("frmZoom", [&](forms::Form& z) {
            EXPECT_EQ(z.find("Picture17")->visible(), c.panel) << c.level;
            EXPECT_EQ(z.find("Command20")->enabled(), c.print) << c.level;
            EXPECT_EQ(named<forms::Image>(z, "Image3").picture().path(), "item.png");
            EXPECT_EQ(named<forms::PictureBox>(z, "Picture1").picture().path(), "logo.png");
            EXPECT_EQ(named<forms::CommandButton>(z, "Command12").picture().path(), "attached.png");
        });
        f.Command48.fire_click();
    }
    EXPECT_EQ(shown(), std::size(cases));
}

TEST_F(ItemWindowsTest, ZoomAndCopyNeedAShownItemAndASelectedEntry)
{
    for (forms::CommandButton* button : { &f.Command48, &f.Command31 }) {
        f.Picture9.set_visible(false);
        button->fire_click();
        f.Picture9.set_visible(true);
        f.List1.set_list_index(-1, FireEvents::No);
        button->fire_click();
        f.List1.set_list_index(0, FireEvents::No);
    }
    EXPECT_EQ(shown(), 0u);
}

// ---- Copy ------------------------------------------------------------------------

TEST_F(ItemWindowsTest, CopyShowsTheFinancialBoxesOnlyToAccountsThatMaySeeThem)
{
    struct Case {
        const char* level;
        bool loaded;
        bool showFin;
        bool financial;
    };
    for (const Case& c : { Case { "2", true, false, true }, Case { "1", true, false, false },
             Case { "0", true, true, true }, Case { "2", false, false, false } }) {
        rights(c.level, c.loaded);
        services::state().admin.ShowFin = c.showFin;
        expect("frmMainClip", [&](forms::Form& w) {
            for (int box = 1; box <= 36; ++box) {
                auto& check = named<forms::CheckBox>(w, "Check" + std::to_string(box));
                const bool isFinancial = box >= 26 && box <= 32;
                const bool on = !isFinancial || c.financial;
                EXPECT_EQ(check.visible(), on) << "Check" << box << " level " << c.level;
                EXPECT_EQ(check.value(), on ? 1 : 0) << "Check" << box << " level " << c.level;
            }
            EXPECT_EQ(named<forms::PictureBox>(w, "Picture1").picture().path(), "logo.png");
        });
        f.Command31.fire_click();
    }
    EXPECT_EQ(shown(), 4u);
}

// ---- Launchers -------------------------------------------------------------------

TEST_F(ItemWindowsTest, EachLauncherChecksWhatItsWindowNeeds)
{
    fill(f.Combo17, { " ", "P-1 : PARENT" }, "P-1 : PARENT");
    fill(f.Combo18, { " ", "PUMP DATA" }, "PUMP DATA");
    f.Text1.set_text("P-100", FireEvents::No);
    struct Launcher {
        forms::Control* control;
        const char* window;
        const char* logoBox;
        bool needsItem;
        bool needsEntry;
    };
    const Launcher launchers[] = {
        { &f.Command49, "frmEquipDetail", "Picture1", false, false },
        { &f.Command12, "frmAttach", "Picture1", true, true },
        { &f.Command22, "frmLinks", "Picture3", true, false },
        { &f.Command19, "frmSearch", "Picture2", false, false },
        { &f.Command47, "frmHierarchy", "Picture1", false, false },
        { &f.imgSearch, "frmPicSearch", "Picture3", false, false },
    };
    for (const Launcher& l : launchers) {
        const size_t before = shown();
        expect(l.window, [&](forms::Form& w) {
            EXPECT_EQ(named<forms::PictureBox>(w, l.logoBox).picture().path(), "logo.png") << l.window;
        });
        l.control->fire_click();
        ASSERT_EQ(shown(), before + 1) << l.window;
        EXPECT_EQ(driver.modal_windows_shown().back(), l.window);

        f.Picture9.set_visible(false);
        if (!l.needsItem)
            expect(l.window);
        l.control->fire_click();
        f.Picture9.set_visible(true);
        f.List1.set_list_index(-1, FireEvents::No);
        if (!l.needsEntry)
            expect(l.window);
        l.control->fire_click();
        f.List1.set_list_index(0, FireEvents::No);
        EXPECT_EQ(shown(), before + 1 + !l.needsItem + !l.needsEntry) << l.window;
    }
    EXPECT_TRUE(driver.boxes().empty());
    const size_t before = shown();

    // The links need an identifier, the parent card a parent.
    f.Text1.set_text("  ", FireEvents::No);
    f.Command22.fire_click();
    f.Combo17.set_text(" ", FireEvents::No);
    f.Command49.fire_click();
    EXPECT_EQ(shown(), before);
}

TEST_F(ItemWindowsTest, ImageBrowserTakesTheFadeStrip)
{
    expect("frmPicSearch", [](forms::Form& w) {
        EXPECT_EQ(named<forms::PictureBox>(w, "picFade").picture().path(), "fade.png");
    });
    f.imgSearch.fire_click();
    EXPECT_EQ(shown(), 1u);
}

TEST_F(ItemWindowsTest, ParentDetailsLoadTheIdentifierBeforeTheFirstColon)
{
    std::vector<std::string> loaded;
    command_windows().LoadItemSummary = [&](const std::string& id) { loaded.push_back(id); };
    for (const char* entry : { "P-1 : PARENT", "P-2", " P-3 : A : B" }) {
        fill(f.Combo17, { " ", entry }, entry);
        expect("frmEquipDetail");
        f.Combo17.set_focus();
        f.press_key(forms::vbKeyF2);
    }
    EXPECT_EQ(loaded, (std::vector<std::string> { "P-1", "P-2", "P-3" }));
    EXPECT_EQ(ParentIdentifier("  P-9  "), "P-9");
}

TEST_F(ItemWindowsTest, AFailingLoaderStillShowsItsWindow)
{
    auto fail = [] { vb::raise(3024, "Could not find file"); };
    command_windows().LoadItemSummary = [&](const std::string&) { fail(); };
    command_windows().LoadAttachments = fail;
    command_windows().LoadHierarchyItems = fail;
    command_windows().LoadAvailableReports = fail;
    fill(f.Combo17, { "P-1 : PARENT" }, "P-1 : PARENT");
    for (const char* window : { "frmEquipDetail", "frmAttach", "frmHierarchy", "frmRepQuery" })
        expect(window);
    for (forms::CommandButton* button : { &f.Command49, &f.Command12, &f.Command47, &f.Command44 })
        button->fire_click();
    EXPECT_EQ(driver.modal_windows_shown(),
        (std::vector<std::string> { "frmEquipDetail", "frmAttach", "frmHierarchy", "frmRepQuery" }));
}

TEST_F(ItemWindowsTest, AttachmentButtonsFollowTheModeAndTheRights)
{
    struct Case {
        bool editing;
        const char* level;
        bool regEdit;
        bool regDel;
        AttachmentButtons buttons;
    };
    const Case cases[] = {
        { false, "2", true, true, { false, false, false } },
        { false, "1", true, true, { false, false, false } },
        { true, "2", false, false, { true, true, true } },
        { true, "1", true, false, { true, false, true } },
        { true, "1", false, true, { true, true, false } },
        { true, "0", true, true, { true, false, false } },
    };
    for (const Case& c : cases) {
        rights(c.level);
        services::state().admin.RegEdit = c.regEdit;
        services::state().admin.RegDel = c.regDel;
        EXPECT_EQ(DecideAttachmentButtons(c.editing), c.buttons) << c.level << c.editing;
    }

    // The window itself, while editing as a regular account with RegEdit only.
    rights("1");
    services::state().admin.RegEdit = true;
    services::state().admin.RegDel = false;
    edit_mode("EDIT");
    ASSERT_TRUE(f.Command26.enabled());
    expect("frmAttach", [](forms::Form& w) {
        EXPECT_TRUE(w.find("Command5")->visible() && w.find("Command5")->enabled());
        EXPECT_TRUE(w.find("Command26")->visible() && w.find("Command26")->enabled());
        EXPECT_TRUE(w.find("Command3")->visible());
        EXPECT_FALSE(w.find("Command3")->enabled());
    });
    f.Command12.fire_click();
    edit_mode("");
    SetViewMode();
    rights("2");
    expect("frmAttach", [](forms::Form& w) {
        for (const char* name : { "Command3", "Command5", "Command26" })
            EXPECT_FALSE(w.find(name)->visible()) << name;
    });
    f.Command12.fire_click();
    EXPECT_EQ(shown(), 2u);
}

// The template window decides its buttons from the account's rights itself;
// the command hands over the template and whether the item is being edited.
TEST_F(ItemWindowsTest, TheTemplateCommandHandsOverTheTemplateAndTheMode)
{
    fill(f.Combo18, { " ", "PUMP DATA" }, "PUMP DATA");
    std::vector<std::pair<std::string, bool>> opened;
    command_windows().OpenTemplateWindow = [&](const std::string& name, bool editing) {
        opened.emplace_back(name, editing);
    };
    f.Command14.fire_click();
    edit_mode("EDIT");
    f.Command14.fire_click();
    EXPECT_EQ(opened, (std::vector<std::pair<std::string, bool>> { { "PUMP DATA", false }, { "PUMP DATA", true } }));
}

TEST_F(ItemWindowsTest, NoTemplateIsToldInItsOwnBox)
{
    fill(f.Combo18, { " ", "PUMP DATA" }, " ");
    f.Command14.fire_click();
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "No Template");
    EXPECT_EQ(driver.last_box().text,
        "No template has been assigned to this entry.\r\nA template must be assigned before using this function.");
    EXPECT_EQ(driver.last_box().icon, forms::vbInformation);
    EXPECT_EQ(shown(), 0u);
}

TEST_F(ItemWindowsTest, HierarchySizesItselfThenLoadsItsItems)
{
    std::vector<std::string> steps;
    command_windows().LoadHierarchyItems = [&] {
        steps.push_back("load at " + std::to_string(int(command_windows().frmHierarchy().width())));
    };
    f.move(0, 0, 15000, 10000);
    services::state().keys.gAutoSizeForms = false;
    expect("frmHierarchy", [](forms::Form& w) { EXPECT_EQ(w.height(), 8325); });
    f.Command47.fire_click();
    services::state().keys.gAutoSizeForms = true;
    expect("frmHierarchy", [](forms::Form& w) { EXPECT_EQ(w.height(), 9400); });
    f.Command47.fire_click();
    EXPECT_EQ(steps, (std::vector<std::string> { "load at 9435", "load at 14400" }));
}

}
}
