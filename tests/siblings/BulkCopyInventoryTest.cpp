/*
 * Drives the bulk copy window against real database files and checks both the stored associations
 * and what the user is shown. The fixture writes an equipment register and an inventory file, then
 * connects the window's handlers. A test loads the window with an item showing in the main window,
 * ticks targets, clicks Command1 and reads gAssoc back. Several tests change the files between
 * loading and clicking, so the window's lists are out of date at the moment of the copy.
 */
#include "siblings/BulkCopyInventory.h"
#include "siblings/ConnectSiblings.h"
#include "siblings/frmBulkCopyInv.h"

#include "SiblingSiteFixture.h"
#include "support/StoredItems.h"

#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"

namespace siblings {
namespace {

using standins::Sibling;
using Rows = std::vector<std::string>;

// Items in the equipment file out of order, ZINC-5 with blanks around it
// (which no save or import writes, and no copy names); PUMP-1's
// inventory includes GHOST, which the inventory add-in's item list lacks;
// VALVE-2 and TANK-3 have inventory of their own.
class BulkCopyInventoryTest : public testing::SiblingSiteFixture {
protected:
    // The windows are reset before the handlers are connected, and tests that load the window
    // again repeat both steps in that order. The register is written with plain SQLite calls,
    // because it is a minimal file with just the one column these tests need.
    BulkCopyInventoryTest()
    {
        forms::reset_windows();
        std::filesystem::create_directories(root / "data");
        services::state().data.gDataPath = (root / "data").string();
        sqlite3* db = nullptr;
        sqlite3_open((root / "data" / "gEInfo.mdb").c_str(), &db);
        sqlite3_exec(db,
            "CREATE TABLE Equip (e_ID TEXT); "
            "INSERT INTO Equip VALUES ('VALVE-2'), ('PUMP-1'), (' ZINC-5 '), ('TANK-3'), ('ANCHOR-9');",
            nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // The blank after "Bolt M8 " is there to be trimmed in the list. The brackets around desc
        // are needed because DESC is an SQL keyword.
        for (const auto& [item, desc] : { std::pair { "BOLT", "Bolt M8 " }, std::pair { "NUT", "Nut M8" },
                 std::pair { "WASHER", "Washer" }, std::pair { "HOSE", "Hose" } })
            execute(Sibling::Inventory, "GTOLV.MDB", "INSERT INTO gItems (item, [desc]) VALUES (?, ?)", { item, desc });
        for (const auto& [item, id] : { std::pair { "BOLT", "PUMP-1" }, std::pair { "NUT", "PUMP-1" },
                 std::pair { "GHOST", "PUMP-1" }, std::pair { "WASHER", "VALVE-2" }, std::pair { "HOSE", "TANK-3" } })
            execute(Sibling::Inventory, "GTOLV.MDB", "INSERT INTO gAssoc (aItem, AssocItem) VALUES (?, ?)", { item, id });
        ConnectBulkCopyWindow();
    }
    ~BulkCopyInventoryTest() override { forms::reset_windows(); }

    // The window loaded with the main window showing an item.
    frmBulkCopyInv& window_for(const std::string& shownId)
    {
        mainwindow::main_window().Text1.set_text(shownId, forms::FireEvents::No);
        return forms::instance<frmBulkCopyInv>();
    }

    static Rows entries(const forms::ListBox& list)
    {
        Rows texts;
        for (int i = 0; i < list.list_count(); ++i)
            texts.push_back(list.list(i));
        return texts;
    }

    // Compares the whole text of an entry and fires the event as a user's click would. An id that
    // is not listed ticks nothing and reports nothing.
    void tick(frmBulkCopyInv& w, const std::string& id)
    {
        for (int i = 0; i < w.List1.list_count(); ++i)
            if (w.List1.list(i) == id)
                w.List1.set_selected(i, true, forms::FireEvents::Yes);
    }

    // The id is joined into the SQL as it is, so it must not contain a quote.
    Rows of(const char* id)
    {
        return rows(Sibling::Inventory, "GTOLV.MDB",
            std::string("SELECT aItem FROM gAssoc WHERE AssocItem = '") + id + "' ORDER BY aItem");
    }
    // Ordered by both columns, so two snapshots are equal exactly when the same associations are
    // stored, whatever order the rows were written in.
    Rows everything()
    {
        return rows(Sibling::Inventory, "GTOLV.MDB", "SELECT AssocItem, aItem FROM gAssoc ORDER BY AssocItem, aItem");
    }
};

// The register holds the items unsorted and ZINC-5 with blanks, so the expected list proves both
// the sorting and the trimming.
TEST_F(BulkCopyInventoryTest, LoadListsEveryItemSortedAndTheShownItemsKnownInventory)
{
    auto& w = window_for("PUMP-1");
    EXPECT_EQ(entries(w.List1), (Rows { "ANCHOR-9", "PUMP-1", "TANK-3", "VALVE-2", "ZINC-5" }));
    EXPECT_EQ(w.Combo1.list_count(), 5);
    EXPECT_EQ(w.lblCA.caption(), "5");
    EXPECT_EQ(w.Combo1.text(), "PUMP-1");
    // GHOST has no row in the item list, so it is not shown.
    EXPECT_EQ(entries(w.List2), (Rows { "BOLT - Bolt M8", "NUT - Nut M8" }));
    EXPECT_EQ(w.lblAI.caption(), "2");

    // Choosing another item lists its inventory instead.
    w.Combo1.set_list_index(3, forms::FireEvents::Yes);
    // Index 3 of the sorted list is VALVE-2, counting from ANCHOR-9 at 0.
    EXPECT_EQ(entries(w.List2), (Rows { "WASHER - Washer" }));
    EXPECT_EQ(w.lblAI.caption(), "1");
    EXPECT_TRUE(sink.events.empty());
}

// Covers a main window with no item and one whose item is missing from the register. The targets
// are still listed, all five of them, but no source is chosen and no report is made.
TEST_F(BulkCopyInventoryTest, AShownItemThatIsNotInTheRegisterLeavesNothingChosen)
{
    for (const char* shown : { "", "GONE-7" }) {
        SCOPED_TRACE(shown);
        // The second round needs a fresh load, because the source is chosen while the window
        // loads.
        forms::reset_windows();
        ConnectBulkCopyWindow();
        auto& w = window_for(shown);
        EXPECT_EQ(w.Combo1.list_index(), -1);
        EXPECT_EQ(w.List2.list_count(), 0);
        EXPECT_EQ(w.lblAI.caption(), "0");
        EXPECT_EQ(w.lblCA.caption(), "5");
    }
    EXPECT_TRUE(sink.events.empty());
}

// Copying replaces and does not add: VALVE-2 loses its WASHER and ends with the source's three
// rows. ANCHOR-9, which had none, gets the same three.
TEST_F(BulkCopyInventoryTest, TickedTargetsEndWithExactlyTheSourcesInventory)
{
    services::state().keys.gBypassConfirm = true; // the copy confirms all the same
    auto& w = window_for("PUMP-1");
    tick(w, "VALVE-2");
    tick(w, "ANCHOR-9");
    tick(w, "PUMP-1"); // the source itself keeps what it has
    w.Command1.fire_click();

    // GHOST is copied too: the copy reads the associations alone.
    EXPECT_EQ(of("VALVE-2"), (Rows { "BOLT", "GHOST", "NUT" }));
    EXPECT_EQ(of("ANCHOR-9"), (Rows { "BOLT", "GHOST", "NUT" }));
    EXPECT_EQ(of("PUMP-1"), (Rows { "BOLT", "GHOST", "NUT" }));
    // TANK-3 was not ticked, so its own inventory must survive.
    EXPECT_EQ(of("TANK-3"), (Rows { "HOSE" }));
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().text, "Associations have been created.");
    EXPECT_EQ(driver.last_box().title, "Success");
    // The window stays as it was, ready for another copy.
    EXPECT_TRUE(forms::is_loaded<frmBulkCopyInv>());
    // Index 3 is VALVE-2, which is still ticked after the copy.
    EXPECT_TRUE(w.List1.selected(3));
    EXPECT_EQ(w.Combo1.text(), "PUMP-1");
    EXPECT_TRUE(sink.events.empty());
}

// Another copy deleted the chosen item since the window was filled, and its
// associations with it: the copy would read none and wipe the targets'.
TEST_F(BulkCopyInventoryTest, ACopyWhoseSourceAnotherCopyDeletedTouchesNothing)
{
    auto& w = window_for("PUMP-1");
    tick(w, "VALVE-2");
    // Removed after the window was filled, so PUMP-1 is still chosen in it while both files no
    // longer know the item.
    test_support::RemoveStoredItem(root / "data", "PUMP-1");
    execute(Sibling::Inventory, "GTOLV.MDB", "DELETE FROM gAssoc WHERE AssocItem = 'PUMP-1'");
    // Taken after the deletions and before the click, so the comparison shows only what the copy
    // itself changed.
    const Rows before = everything();
    w.Command1.fire_click();

    EXPECT_EQ(everything(), before);
    EXPECT_EQ(of("VALVE-2"), Rows { "WASHER" });
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "ID Not Found");
    EXPECT_EQ(driver.last_box().text, "Equipment ID PUMP-1 does not exist.");
    // The window lets it go: not offered, not chosen, nothing listed for it.
    EXPECT_EQ(entries(w.List1), (Rows { "ANCHOR-9", "TANK-3", "VALVE-2", "ZINC-5" }));
    EXPECT_EQ(w.Combo1.list_count(), 4);
    EXPECT_EQ(w.Combo1.list_index(), -1);
    EXPECT_EQ(w.List2.list_count(), 0);
    EXPECT_EQ(w.lblCA.caption(), "4");
    EXPECT_TRUE(sink.events.empty());
}

// A missing target is named to the user and skipped, while the remaining targets are still copied.
// That gives two boxes, the missing id first and the confirmation after it. The missing item must
// not get new rows in gAssoc, since they would belong to an item that no longer exists.
TEST_F(BulkCopyInventoryTest, ATickedTargetAnotherCopyDeletedGetsNoAssociation)
{
    auto& w = window_for("PUMP-1");
    tick(w, "VALVE-2");
    tick(w, "TANK-3");
    test_support::RemoveStoredItem(root / "data", "TANK-3");
    execute(Sibling::Inventory, "GTOLV.MDB", "DELETE FROM gAssoc WHERE AssocItem = 'TANK-3'");
    w.Command1.fire_click();

    EXPECT_EQ(of("VALVE-2"), (Rows { "BOLT", "GHOST", "NUT" }));
    EXPECT_TRUE(of("TANK-3").empty());
    ASSERT_EQ(driver.boxes().size(), 2u);
    EXPECT_EQ(driver.boxes()[0].text, "Equipment ID TANK-3 does not exist.");
    EXPECT_EQ(driver.boxes()[1].text, "Associations have been created.");
    EXPECT_EQ(entries(w.List1), (Rows { "ANCHOR-9", "PUMP-1", "VALVE-2", "ZINC-5" }));
    // With TANK-3 gone from the list, VALVE-2 moved from index 3 to 2, and its tick has to move
    // with it.
    EXPECT_TRUE(w.List1.selected(2)) << "VALVE-2 stays ticked";

    // Every ticked target gone: nothing is said to be created.
    driver.clear_boxes();
    tick(w, "ANCHOR-9");
    // Unticks VALVE-2, so that ANCHOR-9 is the only target left for the second click.
    w.List1.set_selected(2, false, forms::FireEvents::Yes);
    test_support::RemoveStoredItem(root / "data", "ANCHOR-9");
    w.Command1.fire_click();
    EXPECT_TRUE(of("ANCHOR-9").empty());
    // The single box is the one about the missing id. A second box would mean the copy was
    // confirmed although no target was left.
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "ID Not Found");
    EXPECT_TRUE(sink.events.empty());
}

// Three ways to click with nothing to do: no target, no source, and no inventory folder. Each ends
// with the usual confirmation, and the associations stay as they were.
TEST_F(BulkCopyInventoryTest, NothingToCopyChangesNothingAndStillConfirms)
{
    const Rows before = everything();
    const struct {
        const char* name;
        std::function<void(frmBulkCopyInv&)> setUp;
    } cases[] = {
        { "nothing ticked", [](frmBulkCopyInv&) {} },
        { "no item chosen", [this](frmBulkCopyInv& w) { tick(w, "VALVE-2"); } },
        { "inventory add-in absent",
            [this](frmBulkCopyInv& w) {
                tick(w, "VALVE-2");
                // Blanked only after the window has loaded normally, so the folder is missing just
                // for the click. Two blanks count as no folder.
                services::state().folders.gInventoryDataPath = "  ";
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms::reset_windows();
        ConnectBulkCopyWindow();
        // An empty text in the main window leaves no source chosen, which is what the "no item
        // chosen" case needs even though it ticks a target.
        auto& w = window_for(std::string(c.name) == "no item chosen" ? "" : "PUMP-1");
        driver.clear_boxes();
        c.setUp(w);
        w.Command1.fire_click();
        // Put back after each click, so a case that blanks the folder cannot affect one that
        // follows it.
        services::state().folders.gInventoryDataPath = folder(Sibling::Inventory);
        EXPECT_EQ(everything(), before);
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.last_box().text, "Associations have been created.");
    }
    EXPECT_TRUE(sink.events.empty());
}

// The targets are handled in list order, TANK-3 before VALVE-2, so the refusal comes when one
// target is already done. In SQLite, RAISE(ABORT) undoes only the statement that fired the
// trigger. TANK-3's old row is therefore back only if the copy undoes its own earlier work.
TEST_F(BulkCopyInventoryTest, AFailedCopyLeavesEveryTargetAsItWasAfterTheLastTry)
{
    vb::retry_state().gRetryLimit = 3;
    // Each try has replaced TANK-3's inventory and deleted VALVE-2's before
    // the file refuses VALVE-2's first new row.
    raw_sql(Sibling::Inventory, "GTOLV.MDB",
        "CREATE TRIGGER refuse BEFORE INSERT ON gAssoc WHEN NEW.AssocItem = 'VALVE-2' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const Rows before = everything();
    auto& w = window_for("PUMP-1");
    tick(w, "TANK-3");
    tick(w, "VALVE-2");
    w.Command1.fire_click();

    EXPECT_EQ(everything(), before);
    // One log line and one box in spite of three tries: the failure is reported once, after the
    // last.
    EXPECT_EQ(sink.events, (Rows { "log: ERROR: KD341 : Update Failed", "box: KD341 : Update Failed" }));
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_TRUE(sink.texts[0].starts_with("Could not make associations.")) << sink.texts[0];
    // "refused" is the trigger's own message, so the report must carry the database's error text
    // along with the general sentence.
    EXPECT_NE(sink.texts[0].find("refused"), std::string::npos) << sink.texts[0];
    EXPECT_TRUE(driver.boxes().empty()) << "no Success after a failed copy";
}

// Reading the register and reading the associations fail with different codes, KD339 and KD340.
// The first is provoked by a data folder that does not exist, the second by deleting the inventory
// file once the window is loaded.
TEST_F(BulkCopyInventoryTest, UnreadableFilesGiveTheirOwnReports)
{
    services::state().data.gDataPath = (root / "missing").string();
    auto& w = window_for("PUMP-1");
    EXPECT_EQ(w.List1.list_count(), 0);
    EXPECT_EQ(w.lblCA.caption(), "0");
    EXPECT_EQ(sink.events, (Rows { "log: ERROR: KD339 : Retrieval Error", "box: KD339 : Retrieval Error" }));

    // Drops the first report, so the next comparison sees only what LoadAssociations adds.
    sink.events.clear();
    w.List2.add_item("STALE - left over");
    std::filesystem::remove(file(Sibling::Inventory, "GTOLV.MDB"));
    // Called directly, because loading the window again would also repeat the register's error.
    LoadAssociations(w);
    EXPECT_EQ(sink.events, (Rows { "log: ERROR: KD340 : Retrieval Error", "box: KD340 : Retrieval Error" }));
    EXPECT_EQ(w.lblAI.caption(), "0") << "the count stays as it was after a failed read";
}

// Goes through the main window's menu entry instead of creating the form directly, so it also
// covers the handler that ConnectSiblings attaches. The same click is tried with a blank folder,
// which must open nothing, and then with a real one.
TEST_F(BulkCopyInventoryTest, ThePopUpEntryOpensTheWindowOnlyWithTheInventoryAddIn)
{
    ConnectSiblings();
    mainwindow::main_window().Text1.set_text("PUMP-1", forms::FireEvents::No);
    services::state().folders.gInventoryDataPath = " ";
    mainwindow::main_window().menBCA.fire_click();
    EXPECT_FALSE(forms::is_loaded<frmBulkCopyInv>());
    EXPECT_TRUE(driver.modal_windows_shown().empty());

    services::state().folders.gInventoryDataPath = folder(Sibling::Inventory);
    // Filled while the window is open. Esc closes the window before the click returns, so its
    // controls have to be read inside the callback, and the callback must be registered before the
    // click.
    std::string listed;
    driver.on_modal("frmBulkCopyInv", [&](forms::Form& form) {
        auto& w = static_cast<frmBulkCopyInv&>(form);
        listed = w.lblAI.caption() + " of " + w.Combo1.text();
        form.press_key(forms::vbKeyEscape);
    });
    mainwindow::main_window().menBCA.fire_click();
    // The 2 stands for BOLT and NUT: GHOST is associated too, but it is not in the item list and
    // is not counted.
    EXPECT_EQ(listed, "2 of PUMP-1");
    EXPECT_FALSE(forms::is_loaded<frmBulkCopyInv>()) << "Esc closes the window";
}

}
}
