#include "siblings/ItemLinkWork.h"

#include "ItemLinkFixture.h"

#include "platform/vb/CountedRecords.h"
#include "platform/vb/Error.h"
#include "services/SiblingLinkFiles.h"

#include <filesystem>

namespace siblings {
namespace {

using services::ItemLinkChange;
using services::SiblingLinkFile;
using standins::Sibling;
using testing::Rows;

class ItemLinkWorkTest : public testing::ItemLinkFixture { };

TEST_F(ItemLinkWorkTest, ARemovalTakesOnlyTheItemsEquipmentRowsAndExactlyItsPasswordEntries)
{
    change_everywhere(removal({ "PUMP-1" }));
    EXPECT_EQ(inventory(), kOthersOnly);
    EXPECT_EQ(tasks("gTasks.mdb", "OpenWO"), kTasksLeft);
    EXPECT_EQ(tasks("gTasks.mdb", "rTasks"), kTasksLeft);
    EXPECT_EQ(tasks("GWOC.mdb", "WOC"), kTasksLeft);
    EXPECT_EQ(passwords(), kPasswordsLeft);

    // Done again, as after a kill before its entry went: nothing more goes.
    const Rows once = everything();
    change_everywhere(removal({ "PUMP-1" }));
    EXPECT_EQ(everything(), once);
    EXPECT_TRUE(sink.events.empty());
    EXPECT_TRUE(driver.boxes().empty());
}

// The entries are renamed by their stored reference: the other item's entry
// sharing the first one's number keeps its own.
TEST_F(ItemLinkWorkTest, ARenameChangesTheSameRowsAndGivesTheEntriesTheNewReference)
{
    store_items({ "PUMP-2" });
    change_everywhere(rename("PUMP-1", "PUMP-2"));
    EXPECT_EQ(inventory(), (Rows { "PUMP-2", "VALVE-2" }));
    const Rows renamed { "PUMP-1|BUILDING", "PUMP-2|EQUIPMENT", "VALVE-2|EQUIPMENT" };
    EXPECT_EQ(tasks("gTasks.mdb", "OpenWO"), renamed);
    EXPECT_EQ(tasks("gTasks.mdb", "rTasks"), renamed);
    EXPECT_EQ(tasks("GWOC.mdb", "WOC"), renamed);
    EXPECT_EQ(passwords(), (Rows { "1|PUMP-2", "1|VALVE-2", "2|PUMP-2", "3|PUMP-10" }));

    const Rows once = everything();
    change_everywhere(rename("PUMP-1", "PUMP-2"));
    EXPECT_EQ(everything(), once);
    EXPECT_TRUE(sink.events.empty());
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
    ids.push_back("VALVE-2"); // stored: its rows stay
    change_everywhere(removal(ids));
    EXPECT_EQ(inventory(), kOthersOnly);
    EXPECT_EQ(tasks("GWOC.mdb", "WOC"), kTasksLeft);
    EXPECT_EQ(passwords(), kPasswordsLeft);
}

// The work of a file that is not there is refused for good, with words for
// the host log, and nothing is opened; the other files' work is done.
TEST_F(ItemLinkWorkTest, WorkOnAFileThisSiteDoesNotHaveIsRefused)
{
    std::filesystem::remove(file(Sibling::Maintenance, "GWOC.mdb"));
    services::state().folders.gPasswordDataPath = " ";
    struct Case {
        SiblingLinkFile file;
        std::string words;
    };
    const Case cases[] = {
        { SiblingLinkFile::ClosedWorkOrders,
            "The removal of the maintenance add-in's rows of PUMP-1 was not done: "
                + file(Sibling::Maintenance, "GWOC.mdb").string() + " does not exist." },
        { SiblingLinkFile::PasswordStore,
            "The removal of the password store add-in's rows of PUMP-1 was not done: the password store add-in is not "
            "installed at this site." },
    };
    for (const Case& c : cases) {
        auto change = removal({ "PUMP-1" });
        change.file = c.file;
        try {
            ChangeItemLinks(change);
            ADD_FAILURE() << services::FileNameOf(c.file) << " is done";
        } catch (const LinkWorkRefused& refused) {
            EXPECT_EQ(refused.what, c.words);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(file(Sibling::Maintenance, "GWOC.mdb")));
    EXPECT_TRUE(host.script->calls().empty()) << "the password store is not read";
    auto change = removal({ "PUMP-1" });
    change.file = SiblingLinkFile::Tasks;
    ChangeItemLinks(change);
    EXPECT_EQ(tasks("gTasks.mdb", "OpenWO"), kTasksLeft);
}

TEST_F(ItemLinkWorkTest, AStatementFailingMidFileLeavesThatFileWhole)
{
    // rTasks gone: OpenWO's removal in the same file must be undone.
    raw_sql(Sibling::Maintenance, "gTasks.mdb", "DROP TABLE rTasks");
    auto change = removal({ "PUMP-1" });
    change.file = SiblingLinkFile::Tasks;
    EXPECT_THROW(ChangeItemLinks(change), vb::Error);
    EXPECT_EQ(tasks("gTasks.mdb", "OpenWO"), kAllTasks);
}

// Work met again after the user moved on (two runs doing one entry, or a
// run late after a kill) changes nothing that belongs to an item stored.
TEST_F(ItemLinkWorkTest, WorkMetAgainAfterTheUserMovedOnChangesNothing)
{
    // A removal met again once a new item took the old identifier, with
    // rows of its own.
    change_everywhere(removal({ "PUMP-1" }));
    store_items({ "PUMP-1" });
    execute(Sibling::Inventory, "GTOLV.MDB", "INSERT INTO gAssoc (aItem, AssocItem) VALUES ('NUT', 'PUMP-1')");
    add_password(4, standins::encode_reference("PUMP-1"));
    const Rows newItems = everything();
    change_everywhere(removal({ "PUMP-1" }));
    EXPECT_EQ(everything(), newItems);

    // A rename met again after the user renamed the item back: its rows
    // stay under the identifier it bears.
    unstore_item("VALVE-2");
    store_items({ "VALVE-3" });
    change_everywhere(rename("VALVE-2", "VALVE-3"));
    unstore_item("VALVE-3");
    store_items({ "VALVE-2" });
    change_everywhere(rename("VALVE-3", "VALVE-2"));
    const Rows renamedBack = everything();
    change_everywhere(rename("VALVE-2", "VALVE-3"));
    EXPECT_EQ(everything(), renamedBack);
    EXPECT_EQ(inventory(), (Rows { "PUMP-1", "VALVE-2" }));
}

// A rename of the letter case alone is done: the identifier the rows take
// is the item's own.
TEST_F(ItemLinkWorkTest, ARenameOfTheLetterCaseIsDone)
{
    execute(Sibling::Inventory, "GTOLV.MDB", "INSERT INTO gAssoc (aItem, AssocItem) VALUES ('NUT', 'valve-7')");
    store_items({ "VALVE-7" });
    ChangeItemLinks(rename("valve-7", "VALVE-7"));
    EXPECT_EQ(inventory(), (Rows { "PUMP-1", "VALVE-2", "VALVE-7" }));
}

// ---- The forms of an entry's body ---------------------------------------

std::string records(const std::vector<std::string>& fields)
{
    std::string body;
    for (const std::string& field : fields)
        vb::add_counted_record(body, field);
    return body;
}

TEST(ItemLinkBodyTest, AChangeComesBackAsWrittenAndAnyOtherBodyIsNotRead)
{
    const ItemLinkChange changes[] = {
        { ItemLinkChange::Kind::Remove, SiblingLinkFile::ClosedWorkOrders, { "A:1", "B\n2", "" }, {} },
        { ItemLinkChange::Kind::Rename, SiblingLinkFile::PasswordStore, { "A-1" }, "A-2" },
    };
    for (const ItemLinkChange& change : changes)
        EXPECT_EQ(services::DecodeItemLinkChange(services::EncodeItemLinkChange(change)), change);

    // A later build's body, or none of ours: left for a build that reads it.
    for (const std::string& body : {
             records({ "rename", "GTOLV.MDB", "A-1", "A-2", "A-3" }),
             records({ "rename", "GTOLV.MDB", "A-1" }),
             records({ "remove", "GTOLV.MDB" }),
             records({ "remove", "gtolv.mdb", "A-1" }),
             records({ "remove", "/tmp/victim/GTOLV.MDB", "A-1" }),
             records({ "purge", "GTOLV.MDB", "A-1" }),
             records({ "remove", "GTOLV.MDB", "A-1" }) + "5:A-",
             std::string(),
         })
        EXPECT_FALSE(services::DecodeItemLinkChange(body)) << body;
}

// The earlier build's form: the change's kind, the three folders, then the
// items (a rename: the identifier before and after).
TEST(ItemLinkBodyTest, AnEarlierBuildsBodyIsRead)
{
    const auto removal
        = services::DecodeEarlierItemLinkChange(records({ "remove", "/s/tolvek", "", "/s/lumidrop", "P-1", "P-2" }));
    ASSERT_TRUE(removal);
    EXPECT_EQ(removal->kind, ItemLinkChange::Kind::Remove);
    EXPECT_EQ(services::FolderNamedFor(*removal, SiblingLinkFile::Inventory), "/s/tolvek");
    EXPECT_EQ(services::FolderNamedFor(*removal, SiblingLinkFile::ClosedWorkOrders), "");
    EXPECT_EQ(services::FolderNamedFor(*removal, SiblingLinkFile::PasswordStore), "/s/lumidrop");
    EXPECT_EQ(removal->ids, (std::vector<std::string> { "P-1", "P-2" }));

    const auto rename = services::DecodeEarlierItemLinkChange(records({ "rename", "", "/s/q", "", "P-1", "P-9" }));
    ASSERT_TRUE(rename);
    EXPECT_EQ(services::FolderNamedFor(*rename, SiblingLinkFile::Tasks), "/s/q");
    EXPECT_EQ(rename->ids, std::vector<std::string> { "P-1" });
    EXPECT_EQ(rename->newId, "P-9");

    EXPECT_FALSE(services::DecodeEarlierItemLinkChange(records({ "rename", "", "/s/q", "", "P-1", "P-9", "X" })));
    EXPECT_FALSE(services::DecodeEarlierItemLinkChange(records({ "remove", "", "/s/q", "" })));
}

}
}
