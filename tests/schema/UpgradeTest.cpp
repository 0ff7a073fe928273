/*
 * Runs CheckVersions on a site of the oldest layout and checks what each start changes, keeps or
 * refuses. A finished step leaves a row in Keys with Val 'YES', and a later start runs the steps
 * whose row is missing. A file without Keys gets only step V20 on its first start and the other
 * twelve on the next, so most tests start twice before looking at the result. Tests of a partial
 * upgrade stop after one start, or delete markers to make chosen steps run again. Failures are
 * observed through the boxes and log in sink and through the count of notices shown.
 */
#include <gtest/gtest.h>

#include "SchemaFixture.h"
#include "platform/vb/Error.h"
#include "schema/CheckVersions.h"
#include "schema/DatabaseBuilders.h"
#include "schema/Upgrades.h"
#include "schema/frmVersionUpdate.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A site of the oldest layout, with items, attachments-to-be and old settings.
class UpgradeTest : public SchemaFixture {
protected:
    // Equipment and configuration are built in the old layout, but the settings file in the
    // current one, because the first step moves the old settings into it. The Controls and EKeys
    // values are a mix of ones, zeros and a path that later tests look for in eSecurity.
    void SetUp() override
    {
        SchemaFixture::SetUp();
        schema::BuildLegacyEquipmentDatabase(files.equipmentDb());
        schema::BuildSettingsDatabase(files.settingsDb());
        schema::BuildLegacyConfigDatabase(files.configDb());
        const auto& db = files.equipmentDb();
        // The three items cover the image values that matter: "(NONE)" and "*.BMP" end up as empty
        // text after the upgrade, while a real path is kept. PUMP-2 also has an empty cost centre.
        addItem("PUMP-1", "CC-100", "(NONE)", "ACME PUMPS");
        addItem("PUMP-2", "", "*.BMP", "");
        addItem("PUMP-3", "CC-300", "/images/pump3.jpg", "");
        execute(db, "Insert into MFG (MFG_Name) values ('ACME PUMPS')");
        execute(db, "Update Controls set SysClose = '1', ChgLookup = '1', RegAddCopy = '0', "
                    "RegEdit = '0', RegDel = '1', ReadPrint = '0', Financial = '1'");
        execute(files.configDb(), "Update EKeys set [Value] = '1' where Variable = 'rptHeader'");
        execute(files.configDb(), "Update EKeys set [Value] = '/site/header.jpg' where Variable = 'rptFile'");
    }

    // Works only before the upgrade, since e_Manufact and e_City are not columns of the current
    // layout. Description, city and notes are the same for each item.
    void addItem(const std::string& id, const std::string& costCenter, const std::string& image,
        const std::string& manufacturer)
    {
        execute(files.equipmentDb(),
            "Insert into Equip (e_ID, e_Desc, e_CostCenter, Image, e_Manufact, e_City, Notes) "
            "values (?, 'A PUMP', ?, ?, ?, 'OSLO', 'KEEP DRY')",
            { id, costCenter, image, manufacturer });
    }

    // Brings an old file fully up to date: the first call runs V20 alone, the second runs the
    // remaining steps.
    void startTwice()
    {
        schema::CheckVersions(files);
        schema::CheckVersions(files);
    }
};

}

// The count of 13 after the second start is V20 plus the twelve steps it ran. The notice appears
// only on that second start, and the form is no longer visible once CheckVersions returns.
TEST_F(UpgradeTest, FirstStartRunsOnlyTheFirstStepWithoutTheNotice)
{
    schema::CheckVersions(files);
    EXPECT_EQ(column(files.equipmentDb(), "Select Key from Keys"), std::vector<std::string> { "V20" });
    EXPECT_FALSE(noticeShown());
    EXPECT_TRUE(sink.boxes.empty());

    schema::CheckVersions(files);
    EXPECT_EQ(column(files.equipmentDb(), "Select count(*) from Keys where Val = 'YES'"),
        std::vector<std::string> { "13" });
    EXPECT_TRUE(noticeShown());
    EXPECT_FALSE(forms::instance<schema::frmVersionUpdate>().visible());
}

// Uses a freshly built file as the reference instead of a listing, so upgrade steps and builder
// cannot drift apart unnoticed. Layout, query count and seed rows are compared; a column added to
// the builder without a matching upgrade step fails here.
TEST_F(UpgradeTest, AnOldFileUpgradedThroughAllStepsHasTheShapeOfANewOne)
{
    startTwice();
    schema::BuildEquipmentDatabase(path("new.mdb"));
    EXPECT_EQ(shape(files.equipmentDb()), shape(path("new.mdb")));
    EXPECT_EQ(existingQueries(files.equipmentDb(), kAllQueries).size(), kAllQueries.size());
    EXPECT_EQ(queryCount(files.equipmentDb()), queryCount(path("new.mdb")));
    for (const char* query : { "Select Key, Val from Keys order by Key, Val",
             "Select * from Defaults", "Select Class from Class order by Class",
             "Select Op_Status, OpState from OpStatus order by Op_Status" })
        EXPECT_EQ(rows(files.equipmentDb(), query), rows(path("new.mdb"), query)) << query;
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(UpgradeTest, ItemsAndSettingsCarryOverAndTheOldObjectsGo)
{
    startTwice();
    const auto& db = files.equipmentDb();
    // ParentItem, e_Water and eTemplate are filled with the empty text, whereas eManufacturer
    // stays null, which rows() gives as "<Null>". That holds for PUMP-1 too, although its old
    // e_Manufact had a value.
    EXPECT_EQ(rows(db, "Select e_ID, e_Desc, e_CostCenter, Image, ParentItem, e_Water, eTemplate, "
                       "eManufacturer, Notes from Equip order by e_ID"),
        (Rows {
            { "PUMP-1", "A PUMP", "CC-100", "", "", "", "", "<Null>", "KEEP DRY" },
            { "PUMP-2", "A PUMP", "", "", "", "", "", "<Null>", "KEEP DRY" },
            { "PUMP-3", "A PUMP", "CC-300", "/images/pump3.jpg", "", "", "", "<Null>", "KEEP DRY" },
        }));
    for (const char* table : { "MFG", "venLink", "Controls" })
        EXPECT_FALSE(hasTable(db, table)) << table;
    EXPECT_FALSE(hasTable(files.configDb(), "EKeys"));
    // Reads the values from SetUp under their new column names. Some of these are zeros and some
    // ones, so a row of uniform defaults could not pass.
    EXPECT_EQ(rows(files.settingsDb(), "Select SysClose, AccPost, RegAdd, RegEdit, RegDel, PrintOK, "
                                       "ShowFin, RepType, RepHeader from eSecurity"),
        (Rows { { "1", "1", "0", "0", "1", "0", "1", "1", "/site/header.jpg" } }));
    // Settings the old layout did not have keep their delivered values.
    EXPECT_EQ(rows(files.settingsDb(), "Select ShowUPD, OutCellWidth from eSecurity"), (Rows { { "1", "2500" } }));
}

// One start is enough here, as the settings move in the first step. A null in the old table must
// not stop that move.
TEST_F(UpgradeTest, ANullReportFileMovesAsTheEmptyText)
{
    execute(files.configDb(), "Update EKeys set [Value] = Null where Variable = 'rptFile'");
    schema::CheckVersions(files);
    EXPECT_EQ(column(files.settingsDb(), "Select RepHeader from eSecurity"), std::vector<std::string> { "" });
}

// With the settings file gone, V20 still completes and writes its marker without a message.
// Controls and EKeys are then left in place, so the old values are not lost; after a successful
// move both tables are dropped.
TEST_F(UpgradeTest, OldSettingsStayWhenTheSettingsFileCannotTakeThem)
{
    std::filesystem::remove(files.settingsDb());
    schema::CheckVersions(files);
    EXPECT_EQ(column(files.equipmentDb(), "Select Key from Keys"), std::vector<std::string> { "V20" });
    EXPECT_TRUE(hasTable(files.equipmentDb(), "Controls"));
    EXPECT_TRUE(hasTable(files.configDb(), "EKeys"));
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(UpgradeTest, AFirstStepThatFailsMidwayLeavesNoHalfChangesAndRunsAgain)
{
    // A file that lacks one of the columns the step drops fails after it has
    // made its tables and its new columns.
    {
        // The handle lives in its own block and is closed before CheckVersions opens the same
        // file.
        dao::Database db = open(files.equipmentDb());
        db.TableDefs()("Equip").Fields().Delete("e_Fax");
        db.Close();
    }
    // Captured after e_Fax is removed, so the later comparison is with the file exactly as the
    // failing step found it.
    const Shape before = shape(files.equipmentDb());
    vb::retry_state().gRetryLimit = 3;

    schema::CheckVersions(files);
    ASSERT_EQ(boxTitles(), std::vector<std::string> { "KD319 : Update Failed" });
    // Calling rfind with position 0 tests only the start of the text; what follows the opening
    // parenthesis is left unchecked.
    EXPECT_EQ(sink.boxes[0].second.rfind("Attempt to update the system has failed.\r\n(", 0), 0u);
    EXPECT_TRUE(sink.log.empty());
    // The tables and columns the step had already made must be gone again. The saved queries are
    // back at 11 too, one fewer than a current file has.
    EXPECT_EQ(shape(files.equipmentDb()), before);
    EXPECT_EQ(queryCount(files.equipmentDb()), 11);
    // Controls holds SysClose '1', so a '0' here shows that the failed step did not leave its
    // values in the settings file either, although that is a separate database.
    EXPECT_EQ(column(files.settingsDb(), "Select SysClose from eSecurity"), std::vector<std::string> { "0" });

    {
        dao::Database db = open(files.equipmentDb());
        // Puts back the column the step wants to drop, so the same file can now go through the
        // whole upgrade.
        auto equip = db.TableDefs()("Equip");
        equip.Fields().Append(equip.CreateField("e_Fax", dao::dbText, 30));
        db.Close();
    }
    // Removes the box from the failed start, so that the check below sees only what the next two
    // starts raise.
    sink.boxes.clear();
    startTwice();
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_EQ(column(files.equipmentDb(), "Select count(*) from Keys where Val = 'YES'"),
        std::vector<std::string> { "13" });
    EXPECT_FALSE(hasTable(files.equipmentDb(), "MFG"));
}

// Deleting the V20 marker while Keys itself remains makes the first step run on an upgraded file,
// where it has to fail. The changed ParentItem and the additional report, 33 instead of 32, would
// show whether the step had touched existing data before failing.
TEST_F(UpgradeTest, TheFirstStepOnAFileThatHasKeysChangesNothing)
{
    startTwice();
    const auto& db = files.equipmentDb();
    execute(db, "Delete * from Keys where Key = 'V20' or Key = 'V50'");
    execute(db, "Update Equip set ParentItem = 'PUMP-1' where e_ID = 'PUMP-2'");
    execute(db, "Insert into Reports (RepTitle, RepSQL, MinAccess) values ('MINE', 'SELECT 1', '0')");
    vb::retry_state().gRetryLimit = 3;
    // The notice has already been shown during startTwice, so only a rising count proves that this
    // start shows it again.
    const int shownBefore = noticeShows();

    schema::CheckVersions(files);

    EXPECT_EQ(boxTitles(), std::vector<std::string> { "KD319 : Update Failed" });
    EXPECT_GT(noticeShows(), shownBefore);
    EXPECT_EQ(column(db, "Select ParentItem from Equip where e_ID = 'PUMP-2'"), std::vector<std::string> { "PUMP-1" });
    EXPECT_EQ(column(db, "Select count(*) from Reports"), std::vector<std::string> { "33" });
    // The later steps whose markers were missing ran all the same.
    EXPECT_EQ(column(db, "Select count(*) from Keys where Key = 'V50'"), std::vector<std::string> { "1" });
    // The failed step writes no marker, so V20 is still missing after this start.
    EXPECT_EQ(column(db, "Select count(*) from Keys where Key = 'V20'"), std::vector<std::string> { "0" });
}

TEST_F(UpgradeTest, OnlyTheStepsWithoutMarkersRunAndTheyGoOnPastFailingStatements)
{
    startTwice();
    const auto& db = files.equipmentDb();
    execute(db, "Delete * from Keys where Key = 'V47' or Key = 'V50'");
    // Emptying OpState makes the work of V47 visible: the two delivered statuses must get their
    // values back. The new IN REPAIR row has a null there and must keep it, because the step
    // classes only the statuses it knows.
    execute(db, "Update OpStatus set OpState = '' ");
    execute(db, "Insert into OpStatus (Op_Status) values ('IN REPAIR')");
    const int shownBefore = noticeShows();

    schema::CheckVersions(files);

    EXPECT_GT(noticeShows(), shownBefore);
    EXPECT_TRUE(sink.boxes.empty());
    // V47 could not make its table or column again, and still classed the
    // statuses and wrote its marker; V50 added its rows a second time.
    EXPECT_EQ(rows(db, "Select Op_Status, OpState from OpStatus order by Op_Status"),
        (Rows { { "IN REPAIR", "<Null>" }, { "NON-OPERATIONAL", "0" }, { "OPERATIONAL", "1" } }));
    EXPECT_EQ(column(db, "Select count(*) from Keys where Key = 'V47' or Key = 'V50'"), std::vector<std::string> { "2" });
    // One row from the first upgrade and one from the repeated V50. The same holds for FRMAUTO
    // below, while V30, whose marker was never deleted, stays single.
    EXPECT_EQ(column(db, "Select count(*) from Class where Class = 'RETIRED'"), std::vector<std::string> { "2" });
    EXPECT_EQ(column(db, "Select count(*) from Keys where Key = 'FRMAUTO'"), std::vector<std::string> { "2" });
    EXPECT_EQ(column(db, "Select count(*) from Keys where Key = 'V30'"), std::vector<std::string> { "1" });
}

TEST_F(UpgradeTest, CostCentresKeepTheirValuesAndWidenToForty)
{
    schema::CheckVersions(files);
    // After the first start the column is still too narrow for 40 characters. The statement has no
    // where clause and aims at every item, so the original values read further down also prove
    // that the refusal changed nothing.
    EXPECT_THROW(execute(files.equipmentDb(), "Update Equip set e_CostCenter = ?", { std::string(40, 'C') }), vb::Error);
    schema::CheckVersions(files);
    EXPECT_EQ(column(files.equipmentDb(), "Select e_CostCenter from Equip order by e_ID"),
        (std::vector<std::string> { "CC-100", "", "CC-300" }));
    execute(files.equipmentDb(), "Update Equip set e_CostCenter = ? where e_ID = 'PUMP-2'", { std::string(40, 'C') });
    // Widening must not lose the column's default: an item added without a cost centre still gets
    // the empty text and not a null.
    execute(files.equipmentDb(), "Insert into Equip (e_ID) values ('NEW')");
    EXPECT_EQ(column(files.equipmentDb(), "Select e_CostCenter from Equip where e_ID = 'NEW'"),
        std::vector<std::string> { "" });
}

TEST_F(UpgradeTest, OldAttachmentsGetTheIconKindOfTheirFile)
{
    schema::CheckVersions(files); // V20 makes eAttach; the rest run next start
    // Upper and lower case endings are treated alike, and so are the three-letter and four-letter
    // forms. The path ending in "readmedoc" gets kind 8 as well, so no dot is needed before the
    // ending.
    const std::vector<std::pair<std::string, std::string>> cases = {
        { "/docs/manual.DOC", "8" }, { "/docs/manual.docx", "8" }, { "/docs/readmedoc", "8" },
        { "/sheets/parts.XLS", "7" }, { "/sheets/parts.xlsx", "7" }, { "/docs/drawing.pdf", "6" },
        { "/docs/notes.TXT", "1" },
    };
    // Each row goes in with kind '1', so an 8, 7 or 6 read later must have been set by the second
    // start, while the text file simply keeps its 1.
    for (const auto& [attachPath, kind] : cases)
        execute(files.equipmentDb(),
            "Insert into eAttach (eID, AttachName, AttachPath, AttachPic) values ('PUMP-1', 'FILE', ?, '1')",
            { attachPath });
    schema::CheckVersions(files);
    for (const auto& [attachPath, kind] : cases) {
        // The path is joined into the statement as text, which works only while no path in the
        // list contains a single quote.
        EXPECT_EQ(column(files.equipmentDb(), "Select AttachPic from eAttach where AttachPath = '" + attachPath + "'"),
            std::vector<std::string> { kind })
            << attachPath;
    }
}

TEST_F(UpgradeTest, NotifyRulesRefuseAnEmptyAccount)
{
    startTwice();
    // The empty text is refused in Account but accepted in Rule, as the next insert shows.
    EXPECT_THROW(execute(files.equipmentDb(), "Insert into NotifyRules (Account, Rule) values ('', 'OPSTATCHANGE')"), vb::Error);
    execute(files.equipmentDb(), "Insert into NotifyRules (Account, Rule) values ('JSMITH', '')");
    // Without the fail-on-error option the refused row is dropped silently.
    dao::Database db = open(files.equipmentDb());
    db.Execute("Insert into NotifyRules (Account, Rule) values ('', 'OPSTATCHANGE')");
    db.Close();
    EXPECT_EQ(column(files.equipmentDb(), "Select Account from NotifyRules"), std::vector<std::string> { "JSMITH" });
}

// Statements the upgrade expects to fail on a file that has what they add
// (the indexes every start adds when missing) are skipped without a word:
// neither the upgrade nor the starts after it write to standard error.
TEST_F(UpgradeTest, StartsOfAnExistingSiteWriteNothingToStandardError)
{
    ::testing::internal::CaptureStderr();
    // Capturing begins after SetUp has built the files, so only output of the starts counts. These
    // two calls perform the upgrade; the following two find all markers present and cover the
    // ordinary start of an upgraded site.
    startTwice();
    schema::CheckVersions(files);
    schema::CheckVersions(files);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_EQ(column(files.equipmentDb(), "Select count(*) from Keys where Val = 'YES'"),
        std::vector<std::string> { "13" });
}
