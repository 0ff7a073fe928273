#include <gtest/gtest.h>

#include <sqlite3.h>

#include "AdminToolsFixture.h"
#include "WrappingVfs.h"
#include "admintools/BulkDelete.h"
#include "admintools/frmBulkDelete.h"
#include "platform/dao/Database.h"
#include "platform/forms/Driver.h"
#include "services/ItemRegistry.h"
#include "services/windows/frmWorkProgress.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"

#include <algorithm>

namespace admintools::testing {

namespace {

class BulkDeleteTest : public AdminToolsFixture {
protected:
    BulkDeleteTest()
    {
        set_lookup("Class", "Class", { std::string("general"), std::string("PUMPS ") });
        add_item({ .id = "P-1", .category = "PUMPS" });
        add_item({ .id = "P-2", .category = "PUMPS" });
        add_item({ .id = "G-1", .category = "GENERAL" });
        execute("UPDATE Equip SET ParentItem = 'P-1' WHERE e_ID = 'G-1'");
        for (const char* id : { "P-1", "P-2", "G-1" }) {
            execute("INSERT INTO eAttach (eID, AttachName, AttachPath, AttachPic) VALUES (?, 'MANUAL', '/m.pdf', '0')",
                { std::string(id) });
            execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('T', ?, '1', 'v')",
                { std::string(id) });
        }
        mainwindow::main_window().Combo1.set_text("PUMPS", forms::FireEvents::No);
    }

    frmBulkDelete& window_on(const std::string& category)
    {
        auto& w = forms::instance<frmBulkDelete>();
        if (!category.empty())
            w.Combo1.set_text(category, forms::FireEvents::Yes);
        return w;
    }

    Rows remaining()
    {
        return rows("SELECT e_ID, ParentItem FROM Equip ORDER BY e_ID");
    }
    Rows attachments_and_values()
    {
        return rows("SELECT eID FROM eAttach UNION ALL SELECT eID FROM TemplateValue ORDER BY 1");
    }
};

TEST_F(BulkDeleteTest, TheCategoryListIsTheClassTableUpperCasedAndSorted)
{
    auto& w = forms::instance<frmBulkDelete>();
    ASSERT_EQ(w.Combo1.list_count(), 2);
    EXPECT_EQ(w.Combo1.list(0), "GENERAL");
    EXPECT_EQ(w.Combo1.list(1), "PUMPS");
}

TEST_F(BulkDeleteTest, DeletesTheCategorysItemsWithTheirRowsAndKeepsEverythingElse)
{
    // A child named in another letter case, and a grandchild that keeps the
    // child as its parent.
    add_item({ .id = "G-2", .category = "GENERAL" });
    add_item({ .id = "G-3", .category = "GENERAL" });
    execute("UPDATE Equip SET ParentItem = 'p-2' WHERE e_ID = 'G-2'");
    execute("UPDATE Equip SET ParentItem = 'G-1' WHERE e_ID = 'G-3'");
    execute("UPDATE Equip SET ParentItem = 'P-1' WHERE e_ID = 'P-2'");
    // A child without a category is in no category deleted.
    execute("INSERT INTO Equip (e_ID, ParentItem) VALUES ('N-1', 'P-1')");
    auto& w = window_on("PUMPS");
    driver.answer(forms::vbYes);
    BulkDelete(w);

    const auto& confirm = driver.boxes().front();
    EXPECT_EQ(confirm.title, "Confirm");
    EXPECT_EQ(confirm.text,
        "You are about to delete all entries associated with the PUMPS category.\r\n\r\nAre you sure you want to do this?");
    EXPECT_EQ(confirm.default_button, 2);
    EXPECT_EQ(confirm.icon, forms::vbExclamation);
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Confirm", "Success" }));

    // As the delete of one item does: the children in another category
    // become top-level items; their own children keep them.
    EXPECT_EQ(remaining(), (Rows { { "G-1", "" }, { "G-2", "" }, { "G-3", "G-1" }, { "N-1", "" } }));
    EXPECT_EQ(attachments_and_values(), (Rows { { "G-1" }, { "G-1" } }));
    EXPECT_EQ(rows("SELECT count(*) FROM Class"), (Rows { { "2" } }));
    EXPECT_EQ(log_lines(), std::vector<std::string> { "Bulk Delete: PUMPS category." });
    EXPECT_FALSE(forms::is_loaded<frmBulkDelete>());
    EXPECT_EQ(mainwindow::main_window().Combo1.text(), " ALL CATEGORIES");
}

// Every window of this copy that holds a deleted item lets it go before the
// box says the delete is done: one change names the category's items and
// no other.
TEST_F(BulkDeleteTest, EveryHolderOfTheDeletedItemsIsToldOnceBeforeTheBox)
{
    struct Holder { };
    std::vector<std::vector<std::string>> heard;
    std::size_t boxesWhenHeard = 0;
    services::FollowItems<Holder>([&](const services::ItemChange& change) {
        std::vector<std::string> ids = change.removedIds();
        std::sort(ids.begin(), ids.end());
        heard.push_back(ids);
        boxesWhenHeard = driver.boxes().size();
    });
    auto& w = window_on("PUMPS");
    driver.answer(forms::vbYes);
    BulkDelete(w);
    services::FollowItems<Holder>([](const services::ItemChange&) { });

    EXPECT_EQ(heard, (std::vector<std::vector<std::string>> { { "P-1", "P-2" } }));
    EXPECT_EQ(boxesWhenHeard, 1u) << "told after the confirmation and before the Success box";
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Confirm", "Success" }));
}

// A large category takes seconds to delete. The confirmation's Yes hands
// the screen back at once: the events run (the box leaves the screen and
// what it covered is drawn again) before any row goes, and go on running a
// few times a second through the long statements, under a notice with the
// hourglass that says the work goes on. The notice and the hourglass are
// gone when the box says the delete is done.
TEST_F(BulkDeleteTest, TheWindowsStayPaintedUnderANoticeFromTheYesToTheSuccessBox)
{
    constexpr int kItems = 5000;
    {
        auto db = dao::OpenDatabase(equipment_db());
        dao::Transaction tx(db);
        for (int n = 1; n <= kItems; ++n)
            db.Execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat) VALUES (?, 'ITEM', 'PUMPS')", dao::dbFailOnError,
                { "B-" + std::to_string(n) });
        tx.commit();
        db.Close();
    }
    driver.set_clock_step(0.1); // the clock moves as long work reads it
    struct Seen {
        std::size_t boxes;
        bool notice;
        int pointer;
        std::string saying;
    };
    std::vector<Seen> seen;
    std::size_t storedAtFirst = 0;
    driver.watch_busy_do_events([&] {
        // The first run comes before the work, outside any statement.
        if (seen.empty())
            storedAtFirst = rows("SELECT e_ID FROM Equip").size();
        const bool notice = forms::is_loaded<services::frmWorkProgress>()
            && forms::instance<services::frmWorkProgress>().visible();
        seen.push_back({ driver.boxes().size(), notice, forms::screen().mouse_pointer(),
            notice ? forms::instance<services::frmWorkProgress>().Label1.caption() : std::string() });
    });
    auto& w = window_on("PUMPS");
    driver.answer(forms::vbYes);
    BulkDelete(w);
    driver.watch_busy_do_events({});

    ASSERT_FALSE(seen.empty()) << "no window repainted between the Yes and the Success box";
    EXPECT_EQ(storedAtFirst, kItems + 3u) << "the first repaint comes before any row goes";
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](const Seen& s) { return s.boxes == 1; }))
        << "every repaint falls between the confirmation and the Success box";
    EXPECT_GT(seen.size(), 2u) << "the windows repaint while the statements run";
    const auto underNotice = std::count_if(seen.begin(), seen.end(), [](const Seen& s) {
        return s.notice && s.pointer == forms::vbHourglass && s.saying == "Deleting items... please wait.";
    });
    EXPECT_GT(underNotice, 0) << "the notice says the work goes on";
    EXPECT_FALSE(forms::is_loaded<services::frmWorkProgress>());
    EXPECT_EQ(forms::screen().mouse_pointer(), forms::vbDefault);
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Confirm", "Success" }));
    EXPECT_EQ(remaining(), (Rows { { "G-1", "" } })) << "its deleted parent let go of";
}

TEST_F(BulkDeleteTest, NothingHappensWithoutACategoryOrAYes)
{
    const Rows items = remaining();
    auto& blank = window_on("");
    BulkDelete(blank);
    EXPECT_TRUE(driver.boxes().empty());

    auto& w = window_on("PUMPS");
    driver.answer(forms::vbNo);
    BulkDelete(w);
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Confirm" });
    EXPECT_EQ(remaining(), items);
    EXPECT_TRUE(log_lines().empty());
    EXPECT_TRUE(forms::is_loaded<frmBulkDelete>());
    EXPECT_EQ(mainwindow::main_window().Combo1.text(), "PUMPS");
}

TEST_F(BulkDeleteTest, AnEmptyCategoryStillClosesAndTheBypassDropsTheSuccessBox)
{
    services::state().keys.gBypassConfirm = true;
    auto& w = window_on("GENERAL");
    execute("DELETE FROM Equip WHERE e_Cat = 'GENERAL'");
    driver.answer(forms::vbYes);
    BulkDelete(w);
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Confirm" });
    EXPECT_EQ(log_lines(), std::vector<std::string> { "Bulk Delete: GENERAL category." });
    EXPECT_FALSE(forms::is_loaded<frmBulkDelete>());
}

// Another copy removed the category from its list while the window offered
// it: the delete, asked and answered, deletes nothing (not even the items
// that still name the category), logs nothing and says so, the list lets
// the category go, and the window stays for the next choice, which works.
TEST_F(BulkDeleteTest, ACategoryAnotherCopyRemovedDeletesNothingAndIsNamed)
{
    const Rows items = remaining();
    const Rows values = attachments_and_values();
    auto& w = window_on("PUMPS");
    w.show();
    execute("DELETE FROM Class WHERE Trim(Class) = 'PUMPS'");
    driver.answer(forms::vbYes);
    BulkDelete(w);

    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Confirm", "Changed by Another User" }));
    EXPECT_EQ(driver.last_box().text,
        "The category \"PUMPS\" is no longer in its list. Nothing was deleted. Pick another category and delete "
        "again.");
    EXPECT_EQ(remaining(), items);
    EXPECT_EQ(attachments_and_values(), values);
    EXPECT_TRUE(log_lines().empty());
    ASSERT_TRUE(forms::is_loaded<frmBulkDelete>());
    EXPECT_EQ(w.Combo1.text(), "");
    for (int i = 0; i < w.Combo1.list_count(); ++i)
        EXPECT_NE(w.Combo1.list(i), "PUMPS");
    ASSERT_NE(w.active_control(), nullptr);
    EXPECT_EQ(w.active_control()->name(), "Combo1");

    driver.clear_boxes();
    w.Combo1.set_text("GENERAL", forms::FireEvents::Yes);
    driver.answer(forms::vbYes);
    BulkDelete(w);
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Confirm", "Success" }));
    EXPECT_EQ(log_lines(), std::vector<std::string> { "Bulk Delete: GENERAL category." });
    EXPECT_EQ(remaining(), (Rows { { "P-1", "<null>" }, { "P-2", "<null>" } }));
}

// The log line is written as soon as the deletion is committed, before the
// file closes and the deleted items' links go: a program stopped during
// either still leaves the stored deletion with its line.
TEST_F(BulkDeleteTest, TheLogLineIsWrittenBeforeTheFileCloses)
{
    auto& w = window_on("PUMPS");
    driver.answer(forms::vbYes);
    const auto at_close = log_lines_when_equipment_file_closes([&] { BulkDelete(w); });
    ASSERT_TRUE(at_close);
    EXPECT_EQ(*at_close, std::vector<std::string> { "Bulk Delete: PUMPS category." });
    EXPECT_EQ(log_lines(), std::vector<std::string> { "Bulk Delete: PUMPS category." });
}

// Each try is one transaction: a failing write undoes the whole try, and
// after the last one every row is as it was.
TEST_F(BulkDeleteTest, AFailedDeleteLeavesEveryRowAsItWas)
{
    vb::retry_state().gRetryLimit = 3;
    const Rows items = remaining();
    const Rows values = attachments_and_values();
    auto& w = window_on("PUMPS");
    driver.answer(forms::vbYes);
    int tries = 0;
    {
        WrappingVfs vfs;
        vfs.hooks.sync = [&](const std::string& path) {
            if (path.find("gEInfo.mdb") == std::string::npos)
                return SQLITE_OK;
            ++tries;
            return SQLITE_IOERR_FSYNC;
        };
        BulkDelete(w);
    }
    EXPECT_GE(tries, 3);
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Confirm", "KD143 : Update Failed" }));
    EXPECT_EQ(driver.last_box().text.rfind("Could not successfully delete items.\r\n(", 0), 0u);
    EXPECT_EQ(log_lines(), std::vector<std::string> { "ERROR: KD143 : Update Failed" });
    EXPECT_EQ(remaining(), items);
    EXPECT_EQ(attachments_and_values(), values);
    EXPECT_TRUE(forms::is_loaded<frmBulkDelete>());
    EXPECT_EQ(mainwindow::main_window().Combo1.text(), "PUMPS");
}

}

}
