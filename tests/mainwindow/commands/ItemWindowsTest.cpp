#include "KeysFixture.h"

#include "mainwindow/commands/CommandWindows.h"
#include "mainwindow/commands/CompanionWindows.h"
#include "mainwindow/commands/ConnectMainCommands.h"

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
// the windows they open are the least ones of LeastWindows.h unless a test
// installs its own.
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
