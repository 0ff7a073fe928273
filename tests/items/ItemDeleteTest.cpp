/*
 * Drives the delete command through its button and the Delete key, then checks what it leaves in
 * the database, the listing, the tree, the log and the message boxes. Rows are stored before
 * start_up is called, since the listing is built from what is stored then. The answer to the
 * confirmation is handed to the driver before the click, because the box comes up while the click
 * is still running.
 */
#include "items/commands/DeleteCommand.h"
#include "mainwindow/commands/CommandWindows.h"

#include "ItemsFixture.h"

#include "services/SharedState.h"

#include <string>
#include <vector>

namespace items {
namespace {

using forms::FireEvents;
using testing::ItemsFixture;

constexpr int kKeyDelete = 46;
constexpr int kKeyF12 = 123;

class ItemDeleteTest : public ItemsFixture {
protected:
    // The bar-code window belongs to the item views; here F12 only counts.
    ItemDeleteTest() { mainwindow::command_windows().ShowBarCodeInput = [this] { ++bar_codes; }; }
    // Puts the shared window table back: the handler set by the constructor captures this and must
    // not outlive the fixture.
    ~ItemDeleteTest() override { mainwindow::command_windows() = saved_windows; }

    // Initialized before the constructor's body runs, so it holds the table as it was before
    // ShowBarCodeInput was replaced.
    mainwindow::CommandWindows saved_windows = mainwindow::command_windows();
    int bar_codes = 0;

    void items_listed(const std::vector<std::string>& ids)
    {
        for (const auto& id : ids)
            insert({ { "e_ID", id }, { "e_Desc", "ITEM " + id }, { "e_Cat", "GENERAL" } });
        start_up();
    }

    // Adds one row to each of two tables that name the item; with its own row in Equip that makes
    // the 3 that rows_for counts.
    void attach(const std::string& id)
    {
        execute("INSERT INTO eAttach (eID, AttachName, AttachPath, AttachPic) VALUES (?, 'A', 'x.pdf', '0')", { id });
        execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('T', ?, '1', 'x')", { id });
    }

    // Sums three tables, so 0 proves that none of them holds the item any more, 1 is an item with
    // no attachment or template value, and 3 is one that went through attach.
    long rows_for(const std::string& id)
    {
        return count("SELECT * FROM Equip WHERE e_ID = ?", { id }) + count("SELECT * FROM eAttach WHERE eID = ?", { id })
            + count("SELECT * FROM TemplateValue WHERE eID = ?", { id });
    }

    void delete_answering(int answer)
    {
        driver.answer(answer);
        f.Command3.fire_click();
    }
};

TEST_F(ItemDeleteTest, DeleteRemovesTheItemsRowsAndFreesItsChildren)
{
    items_listed({ "A-0", "A-1", "Z-1" });
    // B-1 is a child of A-1 and C-1 a child of B-1, so freeing only the direct children can be
    // told from clearing the whole branch.
    insert({ { "e_ID", "B-1" }, { "e_Cat", "GENERAL" }, { "ParentItem", "A-1" } });
    insert({ { "e_ID", "C-1" }, { "e_Cat", "GENERAL" }, { "ParentItem", "B-1" } });
    attach("A-1");
    attach("Z-1");
    // Needed again: B-1 and C-1 were stored after items_listed had already called it.
    start_up();
    select("A-1");
    delete_answering(forms::vbYes);

    ASSERT_EQ(driver.boxes().size(), 2u);
    const auto& question = driver.boxes().front();
    EXPECT_EQ(question.text, "Are you sure you want to delete A-1: ITEM A-1?");
    EXPECT_EQ(question.title, "Confirm");
    EXPECT_EQ(question.style, 308); // Yes and No, exclamation, No the default
    EXPECT_EQ(driver.last_box().text, "Record successfully deleted.");
    EXPECT_EQ(driver.last_box().title, "Success");

    EXPECT_EQ(rows_for("A-1"), 0);
    // Z-1 was given the same kinds of rows, so its 3 show that the deletes are limited to the
    // chosen identifier.
    EXPECT_EQ(rows_for("Z-1"), 3);
    EXPECT_EQ(stored("B-1", "ParentItem"), "");
    EXPECT_EQ(stored("C-1", "ParentItem"), "B-1"); // grandchildren keep their parent
    EXPECT_EQ(log_lines(), std::vector<std::string> { "Deleted record: A-1" });
    EXPECT_EQ(f.List1.text(), "A-0: ITEM A-0"); // the entry above
    EXPECT_EQ(f.Text1.text(), "A-0");
    EXPECT_EQ(focused(), &f.List1);
    for (int i = 0; i < f.Combo17.list_count(); ++i)
        EXPECT_FALSE(f.Combo17.list(i).starts_with("A-1")) << f.Combo17.list(i);
}

TEST_F(ItemDeleteTest, TheEntryBeforeTheDeletedOneIsSelected)
{
    struct Case {
        std::vector<std::string> ids;
        std::string deleted;
        std::string selected; // "" for an empty listing
    };
    // The entry above is taken. The first entry has none above it, so deleting A selects B, which
    // moves up into its place. Deleting the only entry leaves nothing to select.
    const std::vector<Case> cases {
        { { "A", "B", "C" }, "A", "B: ITEM B" },
        { { "A", "B", "C" }, "C", "B: ITEM B" },
        { { "A", "B", "C" }, "B", "A: ITEM A" },
        { { "A" }, "A", "" },
    };
    for (const Case& c : cases) {
        execute("DELETE FROM Equip");
        items_listed(c.ids);
        select(c.deleted);
        driver.clear_boxes();
        delete_answering(forms::vbYes);
        EXPECT_EQ(f.List1.text(), c.selected) << c.deleted;
        EXPECT_EQ(f.Picture9.visible(), !c.selected.empty()) << c.deleted;
    }
}

// In the tree view the entry before the deleted one is shown as a click on
// its node shows it: its node selected, its group opened and in sight, its
// card and the buttons that act on it enabled; the tree stays expanded when
// the user last chose expand all. A button that acts on an item is enabled
// only while one is shown: not on a group, not with nothing left.
TEST_F(ItemDeleteTest, DeletingInTheTreeViewShowsTheEntryBeforeInTheTree)
{
    services::state().settings.gSettingsLoaded = true;
    services::state().account.gAccessLevel = "2"; // every command the account's to use
    // Groups the tree by e_Bldg, which gives group nodes such as xPLANT 2.
    f.cboSortType.clear();
    f.cboSortType.add_item("BY BUILDING");
    f.cboSortType.set_text("BY BUILDING", FireEvents::No);
    const auto item_buttons = [this] {
        return std::vector<forms::CommandButton*> { &f.Command4, &f.Command3, &f.Command1, &f.Command59, &f.Command12,
            &f.Command14, &f.Command48 };
    };
    // A node is found by its entry with the identifier repeated in brackets, as in A-1: ITEM A-1
    // (A-1). It is looked up on each call, so no reference to a node is held across the delete.
    const auto node_of = [this](const std::string& id) -> forms::Node& {
        return f.TV1.node(id + ": ITEM " + id + " (" + id + ")");
    };
    for (const bool expandAll : { false, true }) {
        SCOPED_TRACE(expandAll ? "expand all chosen" : "collapsed");
        execute("DELETE FROM Equip");
        // A-0 and A-1 share PLANT 1, while Z-1 sits alone in PLANT 2, a group the delete has no
        // reason to open.
        for (const char* id : { "A-0", "A-1", "Z-1" })
            insert({ { "e_ID", id }, { "e_Desc", std::string("ITEM ") + id }, { "e_Cat", "GENERAL" },
                { "e_Bldg", id[0] == 'A' ? "PLANT 1" : "PLANT 2" } });
        start_up();
        f.show();
        f.Command53.fire_click();
        if (expandAll)
            f.Command55.fire_click();
        else
            f.Command56.fire_click();
        f.TV1.user_click_node(node_of("A-1"));
        ASSERT_TRUE(f.Picture9.visible());
        ASSERT_EQ(f.Text1.text(), "A-1");
        delete_answering(forms::vbYes);

        EXPECT_EQ(f.List1.text(), "A-0: ITEM A-0");
        ASSERT_EQ(f.TV1.selected_item(), &node_of("A-0"));
        EXPECT_TRUE(node_of("A-0").visible()) << "its group opened";
        EXPECT_EQ(f.TV1.node_to_show(), &node_of("A-0")) << "and scrolled to";
        // PLANT 2 holds neither the deleted nor the selected item, so it is open only if expand
        // all was chosen.
        EXPECT_EQ(f.TV1.node("xPLANT 2").expanded(), expandAll);
        EXPECT_TRUE(f.Picture9.visible());
        EXPECT_EQ(f.Text1.text(), "A-0");
        for (const forms::CommandButton* button : item_buttons())
            EXPECT_TRUE(button->enabled()) << button->name();

        f.TV1.user_click_node(f.TV1.node("xPLANT 2"));
        EXPECT_FALSE(f.Picture9.visible());
        for (const forms::CommandButton* button : item_buttons())
            EXPECT_FALSE(button->enabled()) << "on a group: " << button->name();
        EXPECT_TRUE(f.Command5.enabled()) << "ADD acts on no item";
    }

    // The last item deleted: nothing is shown, and nothing acts on an item.
    execute("DELETE FROM Equip WHERE e_ID <> 'Z-1'");
    // The last round left A-0 and Z-1; with A-0 gone too, the next delete empties the listing.
    start_up();
    f.Command53.fire_click();
    f.TV1.user_click_node(node_of("Z-1"));
    delete_answering(forms::vbYes);
    EXPECT_EQ(f.List1.list_count(), 0);
    EXPECT_FALSE(f.Picture9.visible());
    for (const forms::CommandButton* button : item_buttons())
        EXPECT_FALSE(button->enabled()) << "nothing left: " << button->name();
}

TEST_F(ItemDeleteTest, AnsweringNoChangesNothing)
{
    items_listed({ "A" });
    execute("UPDATE Equip SET Image = '/NO/SUCH.PNG'");
    select("A");
    f.List1.fire_click();
    const forms::Picture thumbnail = f.Image3.picture();
    delete_answering(forms::vbNo);
    EXPECT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(rows_for("A"), 1);
    EXPECT_EQ(f.Image3.picture(), thumbnail);
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(ItemDeleteTest, WithConfirmationsBypassedOnlyTheQuestionIsAsked)
{
    items_listed({ "A", "B" });
    services::state().keys.gBypassConfirm = true;
    select("B");
    delete_answering(forms::vbYes);
    // The bypass drops the Success box but not the question, which still decides whether the row
    // goes.
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Confirm" });
    EXPECT_EQ(rows_for("B"), 0);
    EXPECT_EQ(log_lines(), std::vector<std::string> { "Deleted record: B" });
}

TEST_F(ItemDeleteTest, DeleteKeyOnTheListingRunsTheCommandWhileItIsEnabled)
{
    items_listed({ "A", "B" });
    select("B");
    f.List1.set_focus();
    f.Command3.set_enabled(false); // the account may not delete
    f.press_key(kKeyDelete);
    // F12 still reaches the key dispatcher, which opens the bar-code window.
    f.press_key(kKeyF12);
    EXPECT_EQ(bar_codes, 1);
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_EQ(rows_for("B"), 1);

    // Same key, same selection: only the button's state differs from the press that did nothing.
    f.Command3.set_enabled(true);
    driver.answer(forms::vbYes);
    f.press_key(kKeyDelete);
    EXPECT_EQ(rows_for("B"), 0);
}

TEST_F(ItemDeleteTest, FailedDeleteRemovesNothing)
{
    vb::retry_state().gRetryLimit = 3;
    items_listed({ "A", "B" });
    insert({ { "e_ID", "K-1" }, { "e_Cat", "GENERAL" }, { "ParentItem", "B" } });
    attach("B");
    // The attachments cannot be removed, after the item's own row went.
    raw_sql("CREATE TRIGGER keep_attachments BEFORE DELETE ON eAttach BEGIN SELECT RAISE(ABORT, 'locked'); END");
    start_up();
    select("B");
    delete_answering(forms::vbYes);
    // In SQLite, RAISE(ABORT) undoes only the statement that failed. Rows removed before it come
    // back only if the command rolls back its whole work, so the count must be 3 again and not 2.
    EXPECT_EQ(rows_for("B"), 3);
    // Freeing the child belongs to the same unit of work, so K-1 still names its parent.
    EXPECT_EQ(stored("K-1", "ParentItem"), "B");
    EXPECT_EQ(log_lines(), std::vector<std::string> { "ERROR: KD121 : Update Failed" });
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Confirm", "KD121 : Update Failed" }));
    EXPECT_TRUE(driver.last_box().text.starts_with("Could not update database!\r\n("));
}

}
}
