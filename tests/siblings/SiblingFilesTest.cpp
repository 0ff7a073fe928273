#include "siblings/CopyInventoryLinks.h"
#include "siblings/ItemLinkWork.h"

#include "support/StoredItems.h"
#include "SiblingSiteFixture.h"

#include "platform/dao/Outbox.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "schema/DatabaseBuilders.h"
#include "services/Databases.h"
#include "services/ItemLinkChanges.h"
#include "services/Outbox.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace siblings {
namespace {

using standins::Sibling;
using Rows = std::vector<std::string>;

// Links of PUMP-1 and of another item in every sibling file; the maintenance
// rows also name PUMP-1 as a building.
class ItemLinkWorkTest : public testing::SiblingSiteFixture {
protected:
    ItemLinkWorkTest()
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
        host.script->answer_with("ecode",
            [](const auto& args) { return vb::Variant(standins::encode_reference(vb::text_of(args.at(0)))); });
    }

    services::ItemLinkChange removal(const std::vector<std::string>& ids) const
    {
        const auto& folders = services::state().folders;
        return { services::ItemLinkChange::Kind::Remove, folders.gInventoryDataPath, folders.gMaintenanceDataPath,
            folders.gPasswordDataPath, ids, {} };
    }
    services::ItemLinkChange rename(const std::string& currentId, const std::string& newId) const
    {
        auto change = removal({ currentId });
        change.kind = services::ItemLinkChange::Kind::Rename;
        change.newId = newId;
        return change;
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

TEST_F(ItemLinkWorkTest, ARemovalTakesOnlyTheItemsEquipmentRowsAndExactlyItsPasswordEntries)
{
    ChangeItemLinks(removal({ "PUMP-1" }));
    EXPECT_EQ(inventory(), kOthersOnly);
    EXPECT_EQ(tasks("gTasks.mdb", "OpenWO"), kTasksLeft);
    EXPECT_EQ(tasks("gTasks.mdb", "rTasks"), kTasksLeft);
    EXPECT_EQ(tasks("GWOC.mdb", "WOC"), kTasksLeft);
    EXPECT_EQ(passwords(), kPasswordsLeft);

    // Done again, as after a kill before its entry went: nothing more goes.
    const Rows once = everything();
    ChangeItemLinks(removal({ "PUMP-1" }));
    EXPECT_EQ(everything(), once);
    EXPECT_TRUE(sink.events.empty());
    EXPECT_TRUE(driver.boxes().empty());
}

// The entries are renamed by their stored reference: the other item's entry
// sharing the first one's number keeps its own.
TEST_F(ItemLinkWorkTest, ARenameChangesTheSameRowsAndGivesTheEntriesTheNewReference)
{
    ChangeItemLinks(rename("PUMP-1", "PUMP-2"));
    EXPECT_EQ(inventory(), (Rows { "PUMP-2", "VALVE-2" }));
    const Rows renamed { "PUMP-1|BUILDING", "PUMP-2|EQUIPMENT", "VALVE-2|EQUIPMENT" };
    EXPECT_EQ(tasks("gTasks.mdb", "OpenWO"), renamed);
    EXPECT_EQ(tasks("gTasks.mdb", "rTasks"), renamed);
    EXPECT_EQ(tasks("GWOC.mdb", "WOC"), renamed);
    EXPECT_EQ(passwords(), (Rows { "1|PUMP-2", "1|VALVE-2", "2|PUMP-2", "3|PUMP-10" }));

    const Rows once = everything();
    ChangeItemLinks(rename("PUMP-1", "PUMP-2"));
    EXPECT_EQ(everything(), once);
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(ItemLinkWorkTest, BlankFoldersAreSkippedWithoutOpeningAnything)
{
    const Rows before = everything();
    auto change = removal({ "PUMP-1" });
    change.inventoryFolder = "  ";
    change.maintenanceFolder = "";
    change.passwordFolder = " ";
    ChangeItemLinks(change);
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(host.script->calls().empty());
}

TEST_F(ItemLinkWorkTest, AnIdentifierWithAnApostropheIsBoundNotSpliced)
{
    execute(Sibling::Inventory, "GTOLV.MDB", "INSERT INTO gAssoc (aItem, AssocItem) VALUES ('NUT', ?)", { "O'HARA-1" });
    ChangeItemLinks(removal({ "O'HARA-1" }));
    EXPECT_EQ(inventory(), (Rows { "PUMP-1", "VALVE-2" }));
}

// One statement takes a few thousand items; the rows of an item named in
// another letter case go too, as one removal of its own would take them.
TEST_F(ItemLinkWorkTest, ManyItemsGoTogether)
{
    execute(Sibling::Inventory, "GTOLV.MDB", "INSERT INTO gAssoc (aItem, AssocItem) VALUES ('NUT', 'pump-1')");
    std::vector<std::string> ids;
    for (int n = 0; n < 4500; ++n)
        ids.push_back("OTHER-" + std::to_string(n));
    ids.insert(ids.begin() + 2500, "PUMP-1");
    ChangeItemLinks(removal(ids));
    EXPECT_EQ(inventory(), kOthersOnly);
    EXPECT_EQ(tasks("GWOC.mdb", "WOC"), kTasksLeft);
    EXPECT_EQ(passwords(), kPasswordsLeft);
}

// A failing file keeps its rows and stops the files after it; the files
// before it keep their work.
TEST_F(ItemLinkWorkTest, AMissingFileStopsThereAndRaises)
{
    std::filesystem::remove(file(Sibling::Maintenance, "GWOC.mdb"));
    try {
        ChangeItemLinks(removal({ "PUMP-1" }));
        ADD_FAILURE() << "a missing file is no failure";
    } catch (const vb::Error& error) {
        EXPECT_NE(error.format_last_error().find("GWOC.mdb"), std::string::npos) << error.format_last_error();
    }
    EXPECT_EQ(inventory(), kOthersOnly);
    EXPECT_EQ(tasks("gTasks.mdb", "OpenWO"), kTasksLeft);
    EXPECT_EQ(tasks("gTasks.mdb", "rTasks"), kTasksLeft);
    EXPECT_EQ(passwords().size(), 4u);
}

TEST_F(ItemLinkWorkTest, AStatementFailingMidFileLeavesThatFileWhole)
{
    // rTasks gone: OpenWO's removal in the same file must be undone.
    raw_sql(Sibling::Maintenance, "gTasks.mdb", "DROP TABLE rTasks");
    EXPECT_THROW(ChangeItemLinks(removal({ "PUMP-1" })), vb::Error);
    EXPECT_EQ(inventory(), kOthersOnly);
    EXPECT_EQ(tasks("gTasks.mdb", "OpenWO"), kAllTasks);
    EXPECT_EQ(tasks("GWOC.mdb", "WOC"), kAllTasks);
}

// The work as the outbox hands it on: a change writes it with its commit,
// and it is done then or by a later run.
class ItemLinkOutboxTest : public ItemLinkWorkTest {
protected:
    ItemLinkOutboxTest()
    {
        std::filesystem::create_directories(root / "data");
        schema::BuildEquipmentDatabase((root / "data" / "gEInfo.mdb").string());
        services::state().data.gDataPath = (root / "data").string();
        ConnectItemLinkWork();
    }
    ~ItemLinkOutboxTest() override { services::RegisterOutboxWorker(services::kItemLinksOutboxKind, nullptr); }

    std::optional<dao::OutboxKey> post(const std::function<std::optional<dao::OutboxKey>(dao::Database&)>& write)
    {
        dao::Database db = services::OpenEquipmentDb();
        dao::Transaction transaction(db);
        const auto entry = write(db);
        transaction.commit();
        db.Close();
        return entry;
    }
    std::size_t waiting()
    {
        dao::Database db = services::OpenEquipmentDb();
        const std::size_t count = dao::OutboxEntries(db).size();
        db.Close();
        return count;
    }
};

// A file that cannot be written now keeps the work, and the work after it
// of the same kind, in order: the rename of VALVE-2 waits behind the
// removal it follows. Each change's user is told; a later run finishes both.
TEST_F(ItemLinkOutboxTest, WorkThatCannotBeDoneNowWaitsInOrderUntilALaterRun)
{
    const auto away = file(Sibling::Maintenance, "GWOC.mdb").string();
    std::filesystem::rename(away, away + ".away");
    const auto removed = post([](dao::Database& db) { return services::PostItemLinkRemoval(db, { "pump-1 " }); });
    ASSERT_TRUE(removed);
    const auto failure = services::FinishItemLinks(*removed);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->format_last_error().find("GWOC.mdb"), std::string::npos);
    EXPECT_EQ(inventory(), kOthersOnly) << "the files before the missing one are done";

    const auto renamed = post([](dao::Database& db) { return services::PostItemLinkRename(db, "VALVE-2", "VALVE-3"); });
    ASSERT_TRUE(renamed);
    EXPECT_TRUE(services::FinishItemLinks(*renamed));
    EXPECT_EQ(inventory(), kOthersOnly) << "the rename waits behind the removal";
    EXPECT_EQ(waiting(), 2u);

    services::ReportItemLinkFailures(*failure, 2);
    EXPECT_EQ(sink.events, (Rows { "log: ERROR: KD328 : Update Failed", "box: KD328 : Update Failed",
                               "log: ERROR: KD328 : Update Failed", "box: KD328 : Update Failed" }));
    EXPECT_EQ(sink.texts.at(1).rfind("Error deleting item or associated objects.", 0), 0u);
    EXPECT_NE(sink.texts.at(1).find("GWOC.mdb"), std::string::npos);

    std::filesystem::rename(away + ".away", away);
    services::DrainOutbox();
    EXPECT_EQ(waiting(), 0u);
    EXPECT_EQ(inventory(), (Rows { "VALVE-3" }));
    EXPECT_EQ(tasks("GWOC.mdb", "WOC"), (Rows { "PUMP-1|BUILDING", "VALVE-3|EQUIPMENT" }));
    EXPECT_EQ(passwords(), (Rows { "1|VALVE-3", "3|PUMP-10" }));
}

// The work goes to the files of the siblings installed at the change: a
// sibling not installed then is left alone, and where none keeping such
// rows is, nothing is written.
TEST_F(ItemLinkOutboxTest, TheChangeNamesTheFilesOfTheSiblingsInstalledThen)
{
    auto& folders = services::state().folders;
    const std::string inventoryFolder = folders.gInventoryDataPath;
    folders.gInventoryDataPath = " ";
    const auto removed = post([](dao::Database& db) { return services::PostItemLinkRemoval(db, { "PUMP-1" }); });
    folders.gInventoryDataPath = inventoryFolder;
    ASSERT_TRUE(removed);
    EXPECT_FALSE(services::FinishItemLinks(*removed));
    EXPECT_EQ(inventory(), (Rows { "PUMP-1", "VALVE-2" }));
    EXPECT_EQ(passwords(), kPasswordsLeft);

    folders = {};
    EXPECT_FALSE(post([](dao::Database& db) { return services::PostItemLinkRemoval(db, { "VALVE-2" }); }));
    EXPECT_FALSE(post([](dao::Database& db) { return services::PostItemLinkRename(db, "VALVE-2", "VALVE-3"); }));
    EXPECT_EQ(waiting(), 0u);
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
