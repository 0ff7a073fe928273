/*
 * Clicks the main window's command buttons and checks which modal windows open, what they show,
 * and how a missing item, entry, identifier or template changes that. Each test scripts the
 * openings it expects through the driver, fires the clicks, then compares the driver's record of
 * windows and message boxes. The starting state is one listed item with Picture9 visible and List1
 * at index 0. Tests that swap a loader or an opener write into the shared command_windows() table,
 * which the base fixture restores when it is destroyed.
 */
#include "KeysFixture.h"

#include "mainwindow/commands/CommandWindows.h"
#include "mainwindow/commands/CompanionWindows.h"
#include "mainwindow/commands/ConnectMainCommands.h"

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
    // The cast is to a reference, so a control of another type throws std::bad_cast instead of
    // yielding a null pointer.
    return dynamic_cast<T&>(*w.find(name));
}

// The main window showing an item, with this folder's commands connected;
// the windows they open are the stub ones of StubWindows.h unless a test
// installs its own.
class ItemWindowsTest : public testing::KeysFixture {
protected:
    ItemWindowsTest() { list_one_item(); }

    // The next modal opening of `name`: `look` sees the window, then Esc closes it.
    void expect(const std::string& name, std::function<void(forms::Form&)> look = {})
    {
        // `look` is copied into the handler because the window opens after expect() has returned.
        // Whatever `look` itself captures by reference must still be alive at the click.
        driver.on_modal(name, [look](forms::Form& w) {
            if (look)
                look(w);
            w.press_key(forms::vbKeyEscape);
        });
    }
    // The driver's record grows through the whole test, so callers compare against a count taken
    // beforehand.
    size_t shown() const { return driver.modal_windows_shown().size(); }
};

// ---- Launchers -------------------------------------------------------------------

TEST_F(ItemWindowsTest, EachLauncherChecksWhatItsWindowNeeds)
{
    f.Text1.set_text("P-100", FireEvents::No);
    // needsItem means the window stays shut while Picture9 is hidden, needsEntry that it stays
    // shut while List1 has no selection.
    struct Launcher {
        forms::Control* control;
        const char* window;
        const char* logoBox;
        bool needsItem;
        bool needsEntry;
    };
    const Launcher launchers[] = {
        { &f.Command22, "frmLinks", "Picture3", true, false },
        { &f.Command47, "frmHierarchy", "Picture1", false, false },
    };
    // Each launcher is clicked three times: with everything present, with Picture9 hidden, and
    // with no entry selected.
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
        // The selection goes back so that the next launcher starts from the same state.
        f.List1.set_list_index(0, FireEvents::No);
        // Each requirement a launcher lacks adds one opening: frmLinks comes to 1 + 0 + 1 = 2,
        // frmHierarchy to 1 + 1 + 1 = 3.
        EXPECT_EQ(shown(), before + 1 + !l.needsItem + !l.needsEntry) << l.window;
    }
    EXPECT_TRUE(driver.boxes().empty());
    const size_t before = shown();

    // The links need an identifier.
    f.Text1.set_text("  ", FireEvents::No);
    // The item and the entry are both present again, so the blank identifier alone keeps the
    // window shut.
    f.Command22.fire_click();
    EXPECT_EQ(shown(), before);
}

TEST_F(ItemWindowsTest, AFailingLoaderStillShowsItsWindow)
{
    auto fail = [] { vb::raise(3024, "Could not find file"); };
    // The comma expression gives the lambda its bool result type; fail() raises, so the true is
    // never reached.
    command_windows().LoadHierarchyItems = [fail] { return fail(), true; };
    command_windows().LoadAvailableReports = fail;
    for (const char* window : { "frmHierarchy", "frmRepQuery" })
        expect(window);
    for (forms::CommandButton* button : { &f.Command47, &f.Command44 })
        button->fire_click();
    EXPECT_EQ(driver.modal_windows_shown(), (std::vector<std::string> { "frmHierarchy", "frmRepQuery" }));
}

// The template window decides its buttons from the account's rights itself;
// the command hands over the template and whether the item is being edited.
TEST_F(ItemWindowsTest, TheTemplateCommandHandsOverTheTemplateAndTheMode)
{
    fill(f.Combo18, { " ", "PUMP DATA" }, "PUMP DATA");
    std::vector<std::pair<std::string, bool>> opened;
    command_windows().OpenTemplateWindow = [&](const std::string& name, bool editing) {
        // This opener just records its arguments, so no modal window has to be scripted.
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
        // The width is read inside the loader, so the recorded step also proves the order: had
        // loading run before sizing, the second click would not report 14400.
        steps.push_back("load at " + std::to_string(int(command_windows().frmHierarchy().width())));
        return true;
    };
    f.move(0, 0, 15000, 10000);
    services::state().keys.gAutoSizeForms = false;
    expect("frmHierarchy", [](forms::Form& w) { EXPECT_EQ(w.height(), 8325); });
    f.Command47.fire_click();
    services::state().keys.gAutoSizeForms = true;
    // With automatic sizing the window comes out 600 smaller than the main window each way: 15000
    // gives 14400 and 10000 gives 9400.
    expect("frmHierarchy", [](forms::Form& w) { EXPECT_EQ(w.height(), 9400); });
    f.Command47.fire_click();
    EXPECT_EQ(steps, (std::vector<std::string> { "load at 9435", "load at 14400" }));
}

}
}
