// The detail keys on a real item: the category list refilled by Delete and
// SAVE's check for a category, and F12 while an item is edited.

#include "items/ItemsFixture.h"

#include "StubWindows.h"

#include "mainwindow/commands/CommandWindows.h"
#include "mainwindow/commands/DetailKeys.h"

#include <algorithm>
#include <string>

namespace mainwindow {
namespace {

class DetailKeysItemTest : public items::testing::ItemsFixture {
protected:
    DetailKeysItemTest()
    {
        ConnectDetailKeys();
        testing::InstallStubWindows();
        add_item({ .id = "P-100", .desc = "PUMP", .category = "PUMPS" });
        set_lookup("Class", "Class", { "GENERAL", "PUMPS" });
        start_up();
        select("P-100");
    }
    ~DetailKeysItemTest() override { command_windows() = saved; }

    CommandWindows saved = command_windows();
};

TEST_F(DetailKeysItemTest, DeleteInTheCategoryListLeavesNoCategoryAndSaveStopsThere)
{
    f.Combo2.set_focus();
    f.press_key(forms::vbKeyDelete);
    EXPECT_EQ(f.Combo2.text(), "PUMPS"); // locked in view mode

    f.Command4.fire_click(); // EDIT
    f.Combo2.set_focus();
    f.press_key(forms::vbKeyDelete, forms::vbShiftMask);
    EXPECT_EQ(f.Combo2.list_index(), -1);
    EXPECT_EQ(f.Combo2.list_count(), 2);
    EXPECT_EQ(f.Combo2.list(0), "GENERAL");

    f.Command26.fire_click(); // SAVE
    ASSERT_FALSE(driver.boxes().empty());
    EXPECT_EQ(driver.last_box().text, "You must select a category (class).");
    EXPECT_EQ(stored("P-100", "e_Cat"), "PUMPS");
}

TEST_F(DetailKeysItemTest, F12WhileEditingOpensNothingAndKeepsTheTypedValues)
{
    f.Command4.fire_click();
    f.Text2.set_focus();
    f.type_text("NEW ");
    f.press_key(forms::vbKeyF12);
    EXPECT_TRUE(driver.modal_windows_shown().empty());
    EXPECT_EQ(f.Text2.text(), "NEW ");
    f.Command25.fire_click(); // ABORT

    driver.on_modal("frmBarCode", [](forms::Form& w) { w.press_key(forms::vbKeyEscape); });
    f.List1.set_focus();
    f.press_key(forms::vbKeyF12);
    EXPECT_EQ(driver.modal_windows_shown(), std::vector<std::string> { "frmBarCode" });
    // The listing keeps Page Up and Page Down for itself.
    int key = forms::vbKeyPageDown;
    int shift = 0;
    f.List1.on_key_down(key, shift);
    EXPECT_EQ(driver.modal_windows_shown().size(), 1u);
}

}
}
