#include <gtest/gtest.h>

#include <sqlite3.h>

#include "AdminToolsFixture.h"
#include "WrappingVfs.h"
#include "admintools/BulkDelete.h"
#include "admintools/frmBulkDelete.h"
#include "platform/forms/Driver.h"
#include "services/ItemRegistry.h"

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
    EXPECT_EQ(remaining(), (Rows { { "G-1", "" }, { "G-2", "" }, { "G-3", "G-1" } }));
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
