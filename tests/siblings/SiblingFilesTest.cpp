#include "siblings/CopyInventoryLinks.h"
#include "siblings/DeleteItemLinks.h"

#include "support/StoredItems.h"
#include "SiblingSiteFixture.h"

#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

#include <filesystem>
#include <functional>

namespace siblings {
namespace {

using standins::Sibling;
using Rows = std::vector<std::string>;

// Links of PUMP-1 and of another item in every sibling file; the maintenance
// rows also name PUMP-1 as a building.
class DeleteItemLinksTest : public testing::SiblingSiteFixture {
protected:
    DeleteItemLinksTest()
    {
        for (const char* id : { "PUMP-1", "VALVE-2" })
            execute(Sibling::Inventory, "GTOLV.MDB", "INSERT INTO gAssoc (aItem, AssocItem) VALUES ('BOLT', ?)", { id });
        for (const auto& [name, table] : { std::pair { "gTasks.mdb", "OpenWO" }, std::pair { "gTasks.mdb", "rTasks" },
                 std::pair { "GWOC.mdb", "WOC" } })
            for (const auto& [id, kind] : { std::pair { "PUMP-1", "EQUIPMENT" }, std::pair { "PUMP-1", "BUILDING" },
                     std::pair { "VALVE-2", "EQUIPMENT" } })
                execute(Sibling::Maintenance, name,
                    std::string("INSERT INTO ") + table + " (RoutItem, RoutType) VALUES (?, ?)", { id, kind });
        // Two entries of the item (one stored lower-case with blanks), and
        // an entry of another item sharing the first one's number.
        const std::string pump = standins::encode_reference("PUMP-1");
        add_password(1, pump);
        add_password(2, " " + vb::LCase(pump) + " ");
        add_password(1, standins::encode_reference("VALVE-2"));
        add_password(3, standins::encode_reference("PUMP-10"));
    }

    void add_password(int number, const std::string& reference)
    {
        execute(Sibling::PasswordStore, "GPWDFSC.MDB", "INSERT INTO PDF (PNUM, PDF2) VALUES (?, ?)",
            { vb::Variant::long_value(number), reference });
    }

    Rows inventory() { return rows(Sibling::Inventory, "GTOLV.MDB", "SELECT AssocItem FROM gAssoc ORDER BY AssocItem"); }
    Rows tasks(const char* name, const char* table)
    {
        return rows(Sibling::Maintenance, name,
            std::string("SELECT RoutItem, RoutType FROM ") + table + " ORDER BY RoutItem, RoutType");
    }
    Rows passwords()
    {
        Rows decoded;
        for (const std::string& row : rows(Sibling::PasswordStore, "GPWDFSC.MDB", "SELECT PNUM, PDF2 FROM PDF ORDER BY PNUM, PDF2")) {
            const auto bar = row.find('|');
            decoded.push_back(row.substr(0, bar) + "|" + standins::decode_reference(vb::UCase(vb::Trim(row.substr(bar + 1)))));
        }
        return decoded;
    }
    // Everything the siblings hold, for comparing whole sites.
    Rows everything()
    {
        Rows all = inventory();
        for (const auto& part : { tasks("gTasks.mdb", "OpenWO"), tasks("gTasks.mdb", "rTasks"), passwords() })
            all.insert(all.end(), part.begin(), part.end());
        if (std::filesystem::exists(file(Sibling::Maintenance, "GWOC.mdb")))
            for (const auto& row : tasks("GWOC.mdb", "WOC"))
                all.push_back(row);
        return all;
    }

    const Rows kOthersOnly { "VALVE-2" };
    const Rows kTasksLeft { "PUMP-1|BUILDING", "VALVE-2|EQUIPMENT" };
    const Rows kAllTasks { "PUMP-1|BUILDING", "PUMP-1|EQUIPMENT", "VALVE-2|EQUIPMENT" };
    const Rows kPasswordsLeft { "1|VALVE-2", "3|PUMP-10" };
};

TEST_F(DeleteItemLinksTest, RemovesOnlyTheItemsEquipmentRowsAndExactlyItsPasswordEntries)
{
    DeleteItemLinks("PUMP-1");
    EXPECT_EQ(inventory(), kOthersOnly);
    EXPECT_EQ(tasks("gTasks.mdb", "OpenWO"), kTasksLeft);
    EXPECT_EQ(tasks("gTasks.mdb", "rTasks"), kTasksLeft);
    EXPECT_EQ(tasks("GWOC.mdb", "WOC"), kTasksLeft);
    EXPECT_EQ(passwords(), kPasswordsLeft);
    EXPECT_TRUE(sink.events.empty());

    // A second call finds nothing and reports nothing.
    DeleteItemLinks("PUMP-1");
    EXPECT_EQ(passwords(), kPasswordsLeft);
    EXPECT_TRUE(sink.events.empty());
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(DeleteItemLinksTest, BlankFoldersAreSkippedWithoutOpeningAnything)
{
    auto& folders = services::state().folders;
    folders.gInventoryDataPath = "  ";
    folders.gMaintenanceDataPath = "";
    folders.gPasswordDataPath = " ";
    DeleteItemLinks("PUMP-1");
    EXPECT_EQ(inventory().size(), 2u);
    EXPECT_TRUE(host.script->calls().empty());
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(DeleteItemLinksTest, AnIdentifierWithAnApostropheIsBoundNotSpliced)
{
    execute(Sibling::Inventory, "GTOLV.MDB", "INSERT INTO gAssoc (aItem, AssocItem) VALUES ('NUT', ?)", { "O'HARA-1" });
    DeleteItemLinks("O'HARA-1");
    EXPECT_EQ(inventory(), (Rows { "PUMP-1", "VALVE-2" }));
    EXPECT_TRUE(sink.events.empty());
}

// A failing file keeps its rows and stops the files after it; the files
// before it keep their removals.
TEST_F(DeleteItemLinksTest, AMissingFileStopsThereWithOneReport)
{
    std::filesystem::remove(file(Sibling::Maintenance, "GWOC.mdb"));
    DeleteItemLinks("PUMP-1");
    EXPECT_EQ(inventory(), kOthersOnly);
    EXPECT_EQ(tasks("gTasks.mdb", "OpenWO"), kTasksLeft);
    EXPECT_EQ(tasks("gTasks.mdb", "rTasks"), kTasksLeft);
    EXPECT_EQ(passwords().size(), 4u);
    EXPECT_EQ(sink.events, (Rows { "log: ERROR: KD328 : Update Failed", "box: KD328 : Update Failed" }));
    EXPECT_EQ(sink.texts.at(0).rfind("Error deleting item or associated objects.", 0), 0u);
    EXPECT_NE(sink.texts.at(0).find("GWOC.mdb"), std::string::npos);
}

TEST_F(DeleteItemLinksTest, AStatementFailingMidFileLeavesThatFileWhole)
{
    // rTasks gone: OpenWO's removal in the same file must be undone.
    raw_sql(Sibling::Maintenance, "gTasks.mdb", "DROP TABLE rTasks");
    DeleteItemLinks("PUMP-1");
    EXPECT_EQ(inventory(), kOthersOnly);
    EXPECT_EQ(tasks("gTasks.mdb", "OpenWO"), kAllTasks);
    EXPECT_EQ(tasks("GWOC.mdb", "WOC"), kAllTasks);
    EXPECT_EQ(sink.events.size(), 2u);
}

TEST_F(DeleteItemLinksTest, ManyIdentifiersLeaveWhatOneCallEachWouldLeave)
{
    const struct {
        const char* name;
        std::function<void()> breakIt;
        size_t reports;
    } cases[] = {
        { "GWOC.mdb missing",
            [this] { std::filesystem::remove(file(Sibling::Maintenance, "GWOC.mdb")); }, 3 },
        // Only VALVE-2's work orders are refused; the other items' rows in
        // the same file still go.
        { "one item refused mid-file",
            [this] {
                raw_sql(Sibling::Maintenance, "gTasks.mdb",
                    "CREATE TRIGGER refuse BEFORE DELETE ON rTasks WHEN OLD.RoutItem = 'VALVE-2' "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END");
            },
            1 },
    };
    const std::vector<std::string> ids { "PUMP-1", "VALVE-2", "NONE-9" };
    const Rows untouched = everything();
    const auto pristine = root.string() + "-pristine";
    std::filesystem::copy(root, pristine, std::filesystem::copy_options::recursive);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto restore = [&] {
            std::filesystem::remove_all(root);
            std::filesystem::copy(pristine, root, std::filesystem::copy_options::recursive);
            c.breakIt();
            sink.events.clear();
        };
        restore();
        for (const std::string& id : ids)
            DeleteItemLinks(id);
        const Rows oneByOne = everything();
        const Rows reportsOneByOne = sink.events;
        ASSERT_EQ(reportsOneByOne.size(), 2 * c.reports);
        EXPECT_NE(oneByOne, untouched);

        restore();
        std::vector<std::string> failures;
        vb::RetryLoop({ .code = "KD999", .title = "Caller", .sentence = "" }, vb::AttemptLimit::OneTry,
            [&](vb::Attempt& attempt) { failures = DeleteItemLinks(attempt, ids); });
        EXPECT_TRUE(sink.events.empty()); // nothing is reported while the files are held
        ReportItemLinkFailures(failures);
        EXPECT_EQ(everything(), oneByOne);
        EXPECT_EQ(sink.events, reportsOneByOne);
    }
    std::filesystem::remove_all(pristine);
}

TEST_F(DeleteItemLinksTest, ManyIdentifiersRollBackWithTheCallersAttempt)
{
    const Rows before = everything();
    vb::RetryLoop({ .code = "KD999", .title = "Caller", .sentence = "", .kind = vb::ReportKind::Silent }, vb::AttemptLimit::OneTry,
        [&](vb::Attempt& attempt) {
            DeleteItemLinks(attempt, { "PUMP-1", "VALVE-2" });
            throw vb::Error(5, "caller", "the caller's own rows failed");
        });
    EXPECT_EQ(everything(), before);
}

class CopyInventoryLinksTest : public testing::SiblingSiteFixture {
protected:
    CopyInventoryLinksTest()
    {
        for (const char* part : { "BOLT", "NUT", "WASHER" })
            execute(Sibling::Inventory, "GTOLV.MDB", "INSERT INTO gAssoc (aItem, AssocItem) VALUES (?, 'PUMP-1')", { part });
        test_support::StoreItemsInDataFolder(root / "data", { "PUMP-1", "PUMP-2", "VALVE-2", "VALVE-3" });
    }
    Rows of(const char* id)
    {
        return rows(Sibling::Inventory, "GTOLV.MDB",
            std::string("SELECT aItem FROM gAssoc WHERE AssocItem = '") + id + "' ORDER BY aItem");
    }
};

TEST_F(CopyInventoryLinksTest, AsksOnlyWhenTheSourceHasRowsAndCopiesOnYes)
{
    CopyInventoryLinks("VALVE-2", "VALVE-3");
    EXPECT_TRUE(driver.boxes().empty());

    driver.answer(forms::vbNo);
    CopyInventoryLinks("PUMP-1", "PUMP-2");
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "Associate Inventory");
    EXPECT_EQ(driver.last_box().text,
        "Would you like to associate the same inventory for this item as with Equipment ID# PUMP-1?");
    EXPECT_EQ(driver.last_box().buttons, forms::vbYesNo);
    EXPECT_EQ(driver.last_box().default_button, 1);
    EXPECT_TRUE(of("PUMP-2").empty());

    driver.answer(forms::vbYes);
    CopyInventoryLinks("PUMP-1", "PUMP-2");
    EXPECT_EQ(of("PUMP-2"), (Rows { "BOLT", "NUT", "WASHER" }));
    EXPECT_TRUE(sink.events.empty());
}

// The item copied, or the copy itself, deleted by another copy meanwhile:
// it is said not to exist, and no association names it.
TEST_F(CopyInventoryLinksTest, NoAssociationIsAddedForAnItemAnotherCopyDeleted)
{
    test_support::RemoveStoredItem(root / "data", "PUMP-2");
    driver.answer(forms::vbYes);
    CopyInventoryLinks("PUMP-1", "PUMP-2");
    ASSERT_EQ(driver.boxes().size(), 2u);
    EXPECT_EQ(driver.boxes()[0].title, "Associate Inventory");
    EXPECT_EQ(driver.boxes()[1].text, "Equipment ID PUMP-2 does not exist.");
    EXPECT_TRUE(of("PUMP-2").empty());

    // Its associations left behind by a failed removal are offered for no item.
    driver.clear_boxes();
    test_support::RemoveStoredItem(root / "data", "PUMP-1");
    CopyInventoryLinks("PUMP-1", "VALVE-3");
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().text, "Equipment ID PUMP-1 does not exist.");
    EXPECT_TRUE(of("VALVE-3").empty());
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(CopyInventoryLinksTest, AFailedInsertAddsNothingAndOnlyLogs)
{
    // The third insert is refused.
    raw_sql(Sibling::Inventory, "GTOLV.MDB",
        "CREATE TRIGGER refuse BEFORE INSERT ON gAssoc WHEN NEW.aItem = 'WASHER' AND NEW.AssocItem = 'PUMP-2' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    driver.answer(forms::vbYes);
    CopyInventoryLinks("PUMP-1", "PUMP-2");
    EXPECT_TRUE(of("PUMP-2").empty());
    EXPECT_EQ(sink.events, (Rows { "log: ERROR: KD338 : Update Failed" }));
    EXPECT_EQ(driver.boxes().size(), 1u); // the question only
}

}
}
