/*
 * Drives the category transfer window against a test database and checks the stored items, the
 * log, the message boxes and the focus. Each test picks a FROM and a TO category through a shared
 * helper, runs TransferButton, then reads the results back from the database and from the
 * recording driver. The tests cover refused choices, a completed move, a category removed while
 * the window is open, and a write that fails at sync.
 */
#include <gtest/gtest.h>

#include "mainwindow/commands/CommandWindows.h"

#include <sqlite3.h>

#include "AdminToolsFixture.h"
#include "WrappingVfs.h"
#include "admintools/CategoryTransfer.h"
#include "admintools/frmXFer.h"

namespace admintools::testing {

namespace {

class CategoryTransferTest : public AdminToolsFixture {
protected:
    CategoryTransferTest()
    {
        // The entries are unsorted and one is padded with spaces, so the list test can tell
        // trimming and sorting from plain copying. No item starts in SPARE, so any item found
        // there was put there by a transfer.
        set_lookup("Class", "Class", { std::string("PUMPS"), std::string(" GENERAL "), std::string("SPARE") });
        add_item({ .id = "P-1", .category = "PUMPS" });
        add_item({ .id = "P-2", .category = "PUMPS" });
        add_item({ .id = "G-1", .category = "GENERAL" });
    }

    // An empty name leaves that list without a choice, which is how the refusal cases are set up.
    frmXFer& window(const std::string& from, const std::string& to)
    {
        LoadTransferCategories();
        auto& w = forms::instance<frmXFer>();
        w.show();
        if (!from.empty())
            w.Combo1.set_text(from, forms::FireEvents::Yes);
        if (!to.empty())
            w.Combo2.set_text(to, forms::FireEvents::Yes);
        return w;
    }

    // Ordered by e_ID so that results taken before and after a transfer compare row by row.
    Rows categories() { return rows("SELECT e_ID, e_Cat FROM Equip ORDER BY e_ID"); }
};

TEST_F(CategoryTransferTest, BothListsHoldTheCategoriesTrimmedAndSorted)
{
    auto& w = window("", "");
    for (const forms::ComboBox* list : { &w.Combo1, &w.Combo2 }) {
        // Stops the test on a wrong count, because the checks below read entries up to index 2.
        ASSERT_EQ(list->list_count(), 3);
        EXPECT_EQ(list->list(0), "GENERAL");
        EXPECT_EQ(list->list(2), "SPARE");
        EXPECT_EQ(list->drop_down_height_px(), 240);
    }
}

TEST_F(CategoryTransferTest, RefusalsComeInOrderAndChangeNothing)
{
    const Rows before = categories();
    struct Case {
        const char* from;
        const char* to;
        const char* focus;
        std::vector<std::string> boxes;
    };
    // With both lists blank the focus lands on Combo1, so FROM is checked before TO. A blank
    // choice is refused without a box; only choosing the same category twice raises one.
    const Case cases[] = {
        { "", "", "Combo1", {} },
        { "", "SPARE", "Combo1", {} },
        { "PUMPS", "", "Combo2", {} },
        { "PUMPS", "PUMPS", "Combo2", { "Invalid Selections" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        // Windows and recorded boxes outlive a pass of the loop, so each case clears them and
        // connects the tools again before opening its window.
        forms::reset_windows();
        ConnectAdminTools();
        driver.clear_boxes();
        auto& w = window(c.from, c.to);
        TransferButton(w);
        EXPECT_EQ(box_titles(), c.boxes);
        ASSERT_NE(w.active_control(), nullptr);
        EXPECT_EQ(w.active_control()->name(), c.focus);
        EXPECT_TRUE(forms::is_loaded<frmXFer>());
    }
    EXPECT_EQ(categories(), before);
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(CategoryTransferTest, MovesTheItemsThenShowsTheChartAgain)
{
    auto& w = window("PUMPS", "SPARE");
    int charts_shown = 0;
    mainwindow::command_windows().ShowCategoryBreakdown = [&] { ++charts_shown; };
    TransferButton(w);
    EXPECT_EQ(categories(), (Rows { { "G-1", "GENERAL" }, { "P-1", "SPARE" }, { "P-2", "SPARE" } }));
    // Only the items move: the emptied category keeps its row in Class.
    EXPECT_EQ(rows("SELECT count(*) FROM Class WHERE Class = 'PUMPS'"), (Rows { { "1" } }));
    EXPECT_EQ(log_lines(), std::vector<std::string> { "Performed XFer: PUMPS to SPARE" });
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
    EXPECT_FALSE(forms::is_loaded<frmXFer>());
    EXPECT_EQ(charts_shown, 1);
    // The hook captures a local counter by reference, so it must be emptied before the test
    // returns.
    mainwindow::command_windows().ShowCategoryBreakdown = {};
}

// The log line is written as soon as the move is committed, before the file
// closes: a program stopped while a large move's file closes still leaves
// the stored move with its line.
TEST_F(CategoryTransferTest, TheLogLineIsWrittenBeforeTheFileCloses)
{
    auto& w = window("PUMPS", "SPARE");
    const auto at_close = log_lines_when_equipment_file_closes([&] { TransferButton(w); });
    ASSERT_TRUE(at_close);
    EXPECT_EQ(*at_close, std::vector<std::string> { "Performed XFer: PUMPS to SPARE" });
    EXPECT_EQ(log_lines(), std::vector<std::string> { "Performed XFer: PUMPS to SPARE" });
}

// Another copy removed FROM, TO or both from the list while the window
// offered them: the transfer moves nothing, logs nothing and names what is
// gone; the lists let it go, and the focus goes to the first list that
// lost its choice.
TEST_F(CategoryTransferTest, ACategoryAnotherCopyRemovedMovesNothingAndIsNamed)
{
    const Rows before = categories();
    struct Case {
        std::vector<std::string> removed;
        const char* focus;
        const char* text;
    };
    const Case cases[] = {
        { { "PUMPS" }, "Combo1",
            "The category \"PUMPS\" is no longer in its list. Nothing was transferred. Pick another category and "
            "transfer again." },
        { { "SPARE" }, "Combo2",
            "The category \"SPARE\" is no longer in its list. Nothing was transferred. Pick another category and "
            "transfer again." },
        { { "PUMPS", "SPARE" }, "Combo1",
            "The category \"PUMPS\" and the category \"SPARE\" are no longer in their lists. Nothing was "
            "transferred. Pick others and transfer again." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        forms::reset_windows();
        ConnectAdminTools();
        driver.clear_boxes();
        auto& w = window("PUMPS", "SPARE");
        // The rows go after both choices are made, so the window still holds a category that the
        // table has lost.
        for (const std::string& category : c.removed)
            execute("DELETE FROM Class WHERE Class = ?", { category });
        TransferButton(w);

        EXPECT_EQ(box_titles(), std::vector<std::string> { "Changed by Another User" });
        EXPECT_EQ(driver.last_box().text, c.text);
        EXPECT_EQ(categories(), before);
        EXPECT_TRUE(log_lines().empty());
        ASSERT_TRUE(forms::is_loaded<frmXFer>());
        ASSERT_NE(w.active_control(), nullptr);
        EXPECT_EQ(w.active_control()->name(), c.focus);
        // The database carries over between cases. Without this, PUMPS would still be missing in
        // the second case, which expects only SPARE to be named.
        for (const std::string& category : c.removed)
            execute("INSERT INTO Class (Class) VALUES (?)", { category });
    }
}

TEST_F(CategoryTransferTest, AFailedTransferMovesNothingAndKeepsTheWindow)
{
    vb::retry_state().gRetryLimit = 3;
    const Rows before = categories();
    auto& w = window("PUMPS", "SPARE");
    {
        // The inner block ends the wrapper's life before the rows are read back below.
        WrappingVfs vfs;
        vfs.hooks.sync = [](const std::string& path) {
            // Only syncs of the equipment file fail, which makes its commit fail; other files get
            // SQLITE_OK.
            return path.find("gEInfo.mdb") != std::string::npos ? SQLITE_IOERR_FSYNC : SQLITE_OK;
        };
        TransferButton(w);
    }
    EXPECT_EQ(categories(), before);
    EXPECT_EQ(box_titles(), std::vector<std::string> { "KD143 : Transfer Failed" });
    EXPECT_EQ(log_lines(), std::vector<std::string> { "ERROR: KD143 : Transfer Failed" });
    EXPECT_TRUE(forms::is_loaded<frmXFer>());
    EXPECT_TRUE(driver.modal_windows_shown().empty());
}

}

}
