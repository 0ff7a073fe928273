/*
 * Tests the window whose own size is the setting: resizing it updates the two text boxes, and
 * saving stores the width and height in two rows of Keys. The save corrects one bad dimension at a
 * time and writes both rows or neither.
 */
#include <gtest/gtest.h>

#include "AdminToolsFixture.h"
#include "admintools/StartupSizing.h"
#include "admintools/frmSizing.h"

namespace admintools::testing {

namespace {

class StartupSizingTest : public AdminToolsFixture {
protected:
    frmSizing& window()
    {
        auto& w = forms::instance<frmSizing>();
        w.show();
        return w;
    }

    // Descending order puts _WSIZ before _HSIZ, so a row pair reads width, then height.
    Rows stored() { return rows("SELECT Key, Val FROM Keys WHERE Key IN ('_WSIZ', '_HSIZ') ORDER BY Key DESC"); }
};

TEST_F(StartupSizingTest, TheWindowShowsItsSizeAsItChanges)
{
    // Set before the window is created, which takes its opening size from them.
    services::state().keys.gStartWidth = 15000;
    services::state().keys.gStartHeight = 8000;
    auto& w = window();
    EXPECT_EQ(w.tW.text(), "15000");
    EXPECT_EQ(w.tH.text(), "8000");
    w.move(w.left(), w.top(), 16000, 9000);
    EXPECT_EQ(w.tW.text(), "16000");
    EXPECT_EQ(w.tH.text(), "9000");
    // picA keeps its distance from the right and bottom edges: 14800 and 7500 here.
    EXPECT_EQ(w.picA.left(), 16000 - 1200);
    EXPECT_EQ(w.picA.top(), 9000 - 1500);

    const Rows before = stored();
    w.Command1.on_click(); // reset
    EXPECT_EQ(w.tW.text(), "13875");
    EXPECT_EQ(w.tH.text(), "9360");
    EXPECT_EQ(stored(), before);
}

TEST_F(StartupSizingTest, SavesChecksTheWidthFirstThenTheHeight)
{
    const Rows before = stored();
    auto& w = window();
    // Both are too small, but the first save reports and corrects only the width. The height waits
    // for the second save.
    w.move(w.left(), w.top(), 13860, 4000);
    SaveStartupSize(w);
    EXPECT_EQ(driver.last_box().text, "The minimum allowable width is 13875.");
    EXPECT_EQ(w.width(), 13875);
    EXPECT_EQ(w.height(), 4000);
    SaveStartupSize(w);
    EXPECT_EQ(driver.last_box().text, "The minimum allowable height is 5070.");
    EXPECT_EQ(w.height(), 5070);
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Invalid Setting", "Invalid Setting" }));
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(forms::is_loaded<frmSizing>());

    services::state().keys.gBypassConfirm = true; // "Success" shows all the same
    SaveStartupSize(w);
    EXPECT_EQ(stored(), (Rows { { "_WSIZ", "13875" }, { "_HSIZ", "5070" } }));
    EXPECT_EQ(driver.last_box().title, "Success");
    EXPECT_FALSE(forms::is_loaded<frmSizing>());
    EXPECT_EQ(services::state().keys.gStartWidth, 13875); // takes effect at the next start
}

TEST_F(StartupSizingTest, AMissingRowFailsTheSaveAndStoresNothing)
{
    // The width row is still there, so a save that wrote it before finding the height missing
    // would show in the comparison.
    execute("DELETE FROM Keys WHERE Key = '_HSIZ'");
    const Rows before = stored();
    auto& w = window();
    w.move(w.left(), w.top(), 14000, 9000);
    SaveStartupSize(w);
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Save Failed" });
    EXPECT_NE(driver.last_box().text.find("_HSIZ"), std::string::npos);
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(forms::is_loaded<frmSizing>());
}

}

}
