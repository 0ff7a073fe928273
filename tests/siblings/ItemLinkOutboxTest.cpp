// The siblings' rows of a delete or a rename as the outbox hands their work
// on: each entry is work on one sibling file of this site, done by whoever
// drains first; an entry a hand or an earlier build wrote does only what a
// change of this site could have asked, and one that can never be done goes
// and holds nothing up.

#include "ItemLinkFixture.h"

#include "platform/dao/Database.h"
#include "platform/dao/Outbox.h"
#include "platform/vb/CountedRecords.h"
#include "platform/vb/PathResolver.h"
#include "services/Databases.h"
#include "services/ItemLinkChanges.h"
#include "services/Outbox.h"
#include "stand-ins/hostlib/clsMivo.h"
#include "support/HeldForWriting.h"
#include "support/PausedCopy.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

namespace siblings {
namespace {

namespace fs = std::filesystem;
using services::ItemLinkEntries;
using standins::Sibling;
using testing::Rows;

std::string records(const std::vector<std::string>& fields)
{
    std::string body;
    for (const std::string& field : fields)
        vb::add_counted_record(body, field);
    return body;
}

using test_support::HeldForWriting;

// The work as the outbox hands it on, with the site's real host log.
class ItemLinkOutboxTest : public testing::ItemLinkFixture {
protected:
    ItemLinkOutboxTest()
    {
        standins::register_host_library("QZ7K2");
        fs::create_directories(root / "log");
        services::state().paths.gLogPath = (root / "log").string();
        ConnectItemLinkWork();
    }
    ~ItemLinkOutboxTest() override
    {
        for (const char* kind : { services::kSiblingRowsOutboxKind, services::kItemLinksOutboxKind })
            services::RegisterOutboxWorker(kind, nullptr);
    }

    // A change's transaction: the items it takes from the equipment file,
    // and the entries it writes.
    ItemLinkEntries change(const std::function<ItemLinkEntries(dao::Database&)>& write)
    {
        dao::Database db = services::OpenEquipmentDb();
        dao::Transaction transaction(db);
        const ItemLinkEntries entries = write(db);
        transaction.commit();
        db.Close();
        return entries;
    }
    void post_body(const std::string& kind, const std::string& body)
    {
        dao::Database db = services::OpenEquipmentDb();
        dao::Transaction transaction(db);
        dao::PostToOutbox(db, kind, body);
        transaction.commit();
        db.Close();
    }
    std::vector<std::string> waiting()
    {
        dao::Database db = services::OpenEquipmentDb();
        std::vector<std::string> kinds;
        for (const dao::OutboxEntry& entry : dao::OutboxEntries(db))
            kinds.push_back(entry.kind);
        db.Close();
        return kinds;
    }
    std::vector<std::string> log_texts() const
    {
        std::vector<std::string> texts;
        std::ifstream in(root / "log" / standins::kHostLogFile);
        for (std::string line; std::getline(in, line);)
            texts.push_back(line.substr(line.rfind('\t') + 1));
        return texts;
    }

    // A folder tree of another site beside this one, with rows of V-1.
    fs::path other_site()
    {
        const fs::path other = root / "victim2" / "addins";
        for (const auto& [sibling, name] : { std::pair { Sibling::Inventory, "tolvek" },
                 std::pair { Sibling::Maintenance, "qardimon" }, std::pair { Sibling::PasswordStore, "lumidrop" } }) {
            fs::create_directories(other / name / "data");
            standins::create_sibling_files(sibling, (other / name / "data").string());
        }
        other_rows("INSERT INTO gAssoc (aItem, AssocItem) VALUES ('BOLT', 'V-1')", "tolvek", "GTOLV.MDB");
        other_rows("INSERT INTO OpenWO (RoutItem, RoutType) VALUES ('V-1', 'EQUIPMENT')", "qardimon", "gTasks.mdb");
        return other;
    }
    void other_rows(const std::string& sql, const char* addIn, const char* file)
    {
        ASSERT_EQ(test_support::straight_sql(root / "victim2" / "addins" / addIn / "data" / file, sql), "");
    }
    Rows others()
    {
        Rows all;
        for (const auto& [addIn, file, sql] :
            { std::tuple { "tolvek", "GTOLV.MDB", "SELECT AssocItem FROM gAssoc" },
                std::tuple { "qardimon", "gTasks.mdb", "SELECT RoutItem FROM OpenWO" } }) {
            auto db = dao::OpenDatabase((root / "victim2" / "addins" / addIn / "data" / file).string());
            auto rs = db.OpenRecordset(sql);
            for (; !rs.Eof(); rs.MoveNext())
                all.push_back(std::string(file) + "|" + vb::text_of(rs.Fields(0L).Value()));
            db.Close();
        }
        return all;
    }

    std::string folder_of(Sibling sibling) const { return folder(sibling); }
};

// An entry of the earlier form names its folders: work goes only into this
// site's own, however the path is written; another site's folder, named
// plainly or through "..", is left alone, the entry goes, and the host log
// says so once.
TEST_F(ItemLinkOutboxTest, AnEarlierEntryIsDoneOnlyInThisSitesOwnFolders)
{
    const fs::path other = other_site();
    const std::string through_dots = folder(Sibling::Maintenance) + "/../victim2/addins/qardimon/data";
    post_body(services::kItemLinksOutboxKind,
        records({ "remove", (other / "tolvek" / "data").string(), (other / "qardimon" / "data").string(), "", "V-1" }));
    post_body(services::kItemLinksOutboxKind, records({ "remove", "", through_dots, "", "V-1" }));
    // This site's own folders, one through a link to them.
    fs::create_directory_symlink(root, root.string() + "-elsewhere");
    const std::string elsewhere = root.string() + "-elsewhere/" + standins::folder_name(Sibling::Maintenance);
    post_body(services::kItemLinksOutboxKind,
        records({ "remove", folder(Sibling::Inventory), elsewhere, folder(Sibling::PasswordStore), "PUMP-1" }));
    const Rows before = others();
    ASSERT_EQ(before.size(), 2u);

    services::DrainOutbox();
    fs::remove(root.string() + "-elsewhere");
    EXPECT_EQ(others(), before);
    EXPECT_EQ(inventory(), kOthersOnly);
    EXPECT_EQ(tasks("gTasks.mdb", "OpenWO"), kTasksLeft);
    EXPECT_EQ(tasks("GWOC.mdb", "WOC"), kTasksLeft);
    EXPECT_EQ(passwords(), kPasswordsLeft);
    EXPECT_TRUE(waiting().empty());
    const Rows lines = log_texts();
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find((other / "tolvek" / "data").string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(through_dots), std::string::npos) << lines[1];
    EXPECT_TRUE(driver.boxes().empty());

    services::DrainOutbox();
    EXPECT_EQ(log_texts().size(), 2u) << "said once";
}

// A file gone from this site's folder: its work can never be done, goes
// with a line, and holds back none of the work behind it, on that file or
// another. An earlier entry naming a folder that holds no such file (a
// sibling moved after a kill), or the contacts add-in's folder, goes too.
TEST_F(ItemLinkOutboxTest, WorkThatCanNeverBeDoneGoesAndHoldsNothingBack)
{
    fs::create_directories(root / "victim3" / "tolvek");
    fs::create_directories(root / "brisvane");
    standins::create_sibling_files(Sibling::Contacts, (root / "brisvane").string());
    post_body(services::kItemLinksOutboxKind, records({ "remove", (root / "victim3" / "tolvek").string(), "", "", "X-9" }));
    post_body(services::kItemLinksOutboxKind,
        records({ "remove", folder(Sibling::Maintenance) + "/../brisvane", "", "", "X-8" }));
    const fs::path closed = file(Sibling::Maintenance, "GWOC.mdb");
    fs::rename(closed, closed.string() + ".away");
    const ItemLinkEntries removed = change([](dao::Database& db) { return services::PostItemLinkRemoval(db, { "PUMP-1" }); });
    const auto failure = services::FinishItemLinks(removed);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->description(), "The removal of the maintenance add-in's rows of PUMP-1 was not done: "
            + vb::resolve_path(services::SitePathOf(services::SiblingLinkFile::ClosedWorkOrders)) + " does not exist.");
    EXPECT_EQ(inventory(), kOthersOnly);
    EXPECT_EQ(tasks("gTasks.mdb", "OpenWO"), kTasksLeft);
    EXPECT_EQ(passwords(), kPasswordsLeft);

    // The file back: a later change on it is done, and nothing waits.
    fs::rename(closed.string() + ".away", closed);
    unstore_item("VALVE-2");
    store_items({ "VALVE-3" });
    EXPECT_FALSE(services::FinishItemLinks(
        change([](dao::Database& db) { return services::PostItemLinkRename(db, "VALVE-2", "VALVE-3"); })));
    EXPECT_EQ(tasks("GWOC.mdb", "WOC"), (Rows { "PUMP-1|BUILDING", "PUMP-1|EQUIPMENT", "VALVE-3|EQUIPMENT" }));
    EXPECT_TRUE(waiting().empty());
    const Rows lines = log_texts();
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("victim3"), std::string::npos);
    EXPECT_NE(lines[1].find("brisvane"), std::string::npos);
    EXPECT_NE(lines[2].find("GWOC.mdb does not exist"), std::string::npos);
}

// A body this build cannot read (a later build's form, a rename with a
// seventh field) is no work done: it stays for a build that reads it, and
// the work behind it on the same file is done.
TEST_F(ItemLinkOutboxTest, ABodyThisBuildCannotReadStaysAndHoldsNothingBack)
{
    post_body(services::kSiblingRowsOutboxKind, records({ "rename", "GTOLV.MDB", "VALVE-2", "VALVE-3", "X" }));
    post_body(services::kItemLinksOutboxKind,
        records({ "rename", folder(Sibling::Inventory), "", "", "VALVE-2", "VALVE-3", "X" }));
    EXPECT_FALSE(services::FinishItemLinks(
        change([](dao::Database& db) { return services::PostItemLinkRemoval(db, { "PUMP-1" }); })));
    EXPECT_EQ(inventory(), kOthersOnly);
    EXPECT_EQ(waiting(), (std::vector<std::string> { services::kSiblingRowsOutboxKind, services::kItemLinksOutboxKind }));
    EXPECT_TRUE(log_texts().empty());
}

// Two drains that meet one entry (a drain whose turn ran out, a lagging
// copy): the second finds the user moved on, and changes nothing that
// belongs to a stored item.
TEST_F(ItemLinkOutboxTest, AnEntryMetByTwoDrainsChangesNothingTheSecondTime)
{
    // Each entry as a drain lists it, before the first drain lets it go.
    auto keep_for_a_second_drain = [this] {
        ASSERT_EQ(test_support::straight_sql(equipment_db(),
                      "CREATE TABLE IF NOT EXISTS met_again AS SELECT * FROM _keldor_outbox WHERE 0; "
                      "INSERT INTO met_again SELECT * FROM _keldor_outbox"),
            "");
    };
    auto second_drain = [this] {
        ASSERT_EQ(test_support::straight_sql(equipment_db(),
                      "INSERT INTO _keldor_outbox SELECT * FROM met_again; DELETE FROM met_again"),
            "");
        services::DrainOutbox();
    };
    auto rename = [this](const std::string& from, const std::string& to) {
        unstore_item(from);
        store_items({ to });
        return change([&](dao::Database& db) { return services::PostItemLinkRename(db, from, to); });
    };

    // A rename, then its reverse by the user.
    const ItemLinkEntries first = rename("VALVE-2", "VALVE-3");
    keep_for_a_second_drain();
    EXPECT_FALSE(services::FinishItemLinks(first));
    EXPECT_EQ(inventory(), (Rows { "PUMP-1", "VALVE-3" }));
    EXPECT_FALSE(services::FinishItemLinks(rename("VALVE-3", "VALVE-2")));
    const Rows renamedBack = everything();
    second_drain();
    EXPECT_EQ(everything(), renamedBack);
    EXPECT_EQ(inventory(), (Rows { "PUMP-1", "VALVE-2" }));

    // A removal, then a new item under the old identifier, with rows.
    const ItemLinkEntries removed = change([](dao::Database& db) { return services::PostItemLinkRemoval(db, { "PUMP-1" }); });
    keep_for_a_second_drain();
    EXPECT_FALSE(services::FinishItemLinks(removed));
    store_items({ "PUMP-1" });
    execute(Sibling::Inventory, "GTOLV.MDB", "INSERT INTO gAssoc (aItem, AssocItem) VALUES ('NUT', 'PUMP-1')");
    add_password(4, standins::encode_reference("PUMP-1"));
    const Rows newItem = everything();
    second_drain();
    EXPECT_EQ(everything(), newItem);
    EXPECT_TRUE(waiting().empty());
}

// The work is done in the folder this site finds the add-in in, not the
// one the machine that wrote the entry reached it by: a copy that mounts
// the site elsewhere does the same entry in the same files.
TEST_F(ItemLinkOutboxTest, AnEntryIsDoneWhereverTheMachineThatWroteItReachedTheSite)
{
    auto& folders = services::state().folders;
    const services::AddInFolders here = folders;
    const fs::path mount = root.string() + "-mounted";
    fs::create_directory_symlink(root, mount);
    folders.gInventoryDataPath = (mount / standins::folder_name(Sibling::Inventory)).string();
    folders.gMaintenanceDataPath = (mount / standins::folder_name(Sibling::Maintenance)).string();
    folders.gPasswordDataPath = (mount / standins::folder_name(Sibling::PasswordStore)).string();
    const ItemLinkEntries written = change([](dao::Database& db) { return services::PostItemLinkRemoval(db, { "PUMP-1" }); });
    ASSERT_EQ(written.size(), 4u);
    fs::remove(mount); // that machine's path names nothing here

    folders = here;
    services::DrainOutbox();
    EXPECT_EQ(inventory(), kOthersOnly);
    EXPECT_EQ(tasks("GWOC.mdb", "WOC"), kTasksLeft);
    EXPECT_EQ(passwords(), kPasswordsLeft);
    EXPECT_TRUE(waiting().empty());
    EXPECT_TRUE(log_texts().empty());
}

// The work of this copy's change is met by another copy's drain, which
// finds the file held: that drain says so once in the host log; this
// change learns its own entry's fate, without waiting for the other copy,
// and its user is told once. Later drains meeting the same failure say
// nothing more, and the one after the file is free does the work.
TEST_F(ItemLinkOutboxTest, AFailureAnotherCopysDrainMeetsIsToldOnceAndTheChangeLearnsItsOwn)
{
    const test_support::NoWaitForLocks no_wait; // the other copy's too: the file stays held throughout
    // Another copy, which drains when told: started before this copy holds
    // any file or writes anything, it knows none of its changes.
    test_support::PausedCopy other([](const std::function<void()>& pause) {
        pause();
        services::DrainOutbox();
    });
    ASSERT_TRUE(other.under_way());
    HeldForWriting held(file(Sibling::Maintenance, "GWOC.mdb"));
    ASSERT_TRUE(held.held());
    const ItemLinkEntries removed = change([](dao::Database& db) { return services::PostItemLinkRemoval(db, { "PUMP-1" }); });
    ASSERT_TRUE(other.finish());
    const Rows byTheOther = log_texts();
    ASSERT_EQ(byTheOther.size(), 1u) << ::testing::PrintToString(byTheOther);
    EXPECT_EQ(byTheOther[0].rfind("The removal of the maintenance add-in's rows of PUMP-1 waits: ", 0), 0u) << byTheOther[0];
    EXPECT_EQ(inventory(), kOthersOnly) << "the other files' work is done";
    EXPECT_EQ(passwords(), kPasswordsLeft);

    const auto failure = services::FinishItemLinks(removed);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->description(), byTheOther[0].substr(byTheOther[0].find(" waits: ") + 8, failure->description().size()));
    services::DrainOutbox();
    EXPECT_EQ(log_texts(), byTheOther) << "met again, it is not told again";
    EXPECT_EQ(tasks("GWOC.mdb", "WOC"), kAllTasks);

    held.release();
    services::DrainOutbox();
    EXPECT_EQ(tasks("GWOC.mdb", "WOC"), kTasksLeft);
    EXPECT_TRUE(waiting().empty());
    EXPECT_EQ(log_texts(), byTheOther);
}

// A change's own drain that meets its entries' failure leaves the telling
// to the change: no line of the drain's own, the change's failure once; an
// entry held back behind it on the same file is its change's failure too.
TEST_F(ItemLinkOutboxTest, AChangeTellsItsOwnFailureAndTheDrainSaysNothingOfIt)
{
    HeldForWriting held(file(Sibling::Maintenance, "GWOC.mdb"));
    const ItemLinkEntries removed = change([](dao::Database& db) { return services::PostItemLinkRemoval(db, { "PUMP-1" }); });
    const auto failure = services::FinishItemLinks(removed);
    ASSERT_TRUE(failure);
    unstore_item("VALVE-2");
    const auto behind = services::FinishItemLinks(
        change([](dao::Database& db) { return services::PostItemLinkRemoval(db, { "VALVE-2" }); }));
    ASSERT_TRUE(behind);
    EXPECT_EQ(behind->description(), failure->description());
    EXPECT_EQ(inventory(), Rows {});
    EXPECT_TRUE(log_texts().empty());
}

}
}
