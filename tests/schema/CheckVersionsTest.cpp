/*
 * Runs the version check and single upgrade steps on real SQLite files and compares the files
 * before and after. Faults come from FailingVfs, which refuses openings or fails one chosen write.
 * A snapshot turns a whole file into text, so that "nothing changed" and "changed completely" are
 * plain string comparisons. The last test asks SQLite for its query plan to see that lookups use
 * the indexes.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <fstream>

#include "FailingVfs.h"
#include "support/FaultPositions.h"
#include "SchemaFixture.h"
#include "schema/CheckVersions.h"
#include "schema/DatabaseBuilders.h"
#include "schema/Upgrades.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

class CheckVersionsTest : public SchemaFixture {
protected:
    FailingVfs vfs;
};

// Everything the file holds, the layer's own bookkeeping included, as one
// text: every table's and view's definition and its rows in sorted order.
std::string snapshot(const std::string& file)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::vector<std::pair<std::string, std::string>> objects;
    sqlite3_stmt* st = nullptr;
    // Ordered by name, so that two files with the same content give the same text whatever order
    // their objects were created in.
    sqlite3_prepare_v2(db, "select name, coalesce(sql,'') from sqlite_master where type in ('table','view') order by name", -1, &st, nullptr);
    // SQLite's text pointers last only until the next step, so both columns are copied into
    // strings here. The coalesce keeps the definition from being a null pointer.
    while (sqlite3_step(st) == SQLITE_ROW)
        objects.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
            reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    std::string text;
    for (const auto& [name, sql] : objects) {
        text += sql + "\n";
        // A view adds its definition only, as its rows are derived from tables that are listed
        // anyway.
        if (sql.rfind("CREATE VIEW", 0) == 0)
            continue;
        std::vector<std::string> rows;
        sqlite3_prepare_v2(db, ("select * from \"" + name + "\"").c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const auto* value = sqlite3_column_text(st, i);
                // Quotes keep a stored text NULL apart from a real null. A marker row holding V23
                // and YES becomes 'V23'|'YES'|, the form the write-failure test searches for.
                row += value ? "'" + std::string(reinterpret_cast<const char*>(value)) + "'|" : "NULL|";
            }
            rows.push_back(row);
        }
        sqlite3_finalize(st);
        std::sort(rows.begin(), rows.end());
        for (const auto& row : rows)
            text += "  " + row + "\n";
    }
    sqlite3_close(db);
    return text;
}

// Removes the target with its -wal and -shm files first. A leftover log could otherwise be applied
// to the new copy, and copy_file throws when the target exists. Only the main file is copied, so
// the source must have no changes waiting in a log of its own.
void copyFile(const std::string& from, const std::string& to)
{
    for (const char* suffix : { "", "-wal", "-shm" })
        std::filesystem::remove(to + suffix);
    std::filesystem::copy_file(from, to);
}

}

TEST_F(CheckVersionsTest, AFileThatCannotBeOpenedIsTriedUpToTheLimitAndReportedOnce)
{
    schema::BuildEquipmentDatabase(files.equipmentDb());
    // Done before the snapshot is taken, so the later comparison also shows that the missing
    // marker is not written back while the file is refused.
    execute(files.equipmentDb(), "Delete * from Keys where Key = 'V50'");
    const std::string before = snapshot(files.equipmentDb());
    struct Case {
        std::int16_t limit;
        int opens;
    };
    // A limit of 3 gives three attempts, while 1, 0 and -2 each give one: the file is tried at
    // least once whatever the limit.
    for (const Case c : { Case { 3, 3 }, Case { 0, 1 }, Case { -2, 1 }, Case { 1, 1 } }) {
        vb::retry_state().gRetryLimit = c.limit;
        sink.boxes.clear();
        vfs.refuseOpens("gEInfo.mdb");
        // The counter runs on across the cases, so each case compares against its own starting
        // value.
        const int opensBefore = vfs.mainOpens("gEInfo.mdb");

        schema::CheckVersions(files);

        // The refusal has to be lifted before the snapshot below, which opens the same file.
        vfs.refuseOpens("");
        EXPECT_EQ(vfs.mainOpens("gEInfo.mdb") - opensBefore, c.opens) << "limit " << c.limit;
        ASSERT_EQ(boxTitles(), std::vector<std::string> { "KD133 : Retrieval Error" }) << "limit " << c.limit;
        EXPECT_EQ(sink.boxes[0].second,
            "Could not retrieve data from database.\r\n(" + vb::retry_state().gLastError + ")");
        EXPECT_TRUE(sink.log.empty());
        EXPECT_FALSE(noticeShown());
        EXPECT_EQ(snapshot(files.equipmentDb()), before);
    }
}

TEST_F(CheckVersionsTest, AMissingFileIsReportedAndNotCreated)
{
    // No database is built in this test. Even with three attempts allowed, the user sees a single
    // box.
    vb::retry_state().gRetryLimit = 3;
    schema::CheckVersions(files);
    EXPECT_EQ(boxTitles(), std::vector<std::string> { "KD133 : Retrieval Error" });
    EXPECT_FALSE(std::filesystem::exists(files.equipmentDb()));
}

// A write that fails anywhere in a step, its commit included, leaves the file
// exactly as it was, without the marker, and the step completes at the next
// start; or the step completed whole.
TEST_F(CheckVersionsTest, AStepThatFailsToWriteLeavesNoMarkerAndNoHalfChanges)
{
    schema::BuildLegacyEquipmentDatabase(files.equipmentDb());
    schema::BuildSettingsDatabase(files.settingsDb());
    schema::BuildLegacyConfigDatabase(files.configDb());
    schema::CheckVersions(files); // the first step only
    // Gives the file an item row, so the snapshots cover user data as well as definitions.
    execute(files.equipmentDb(), "Insert into Equip (e_ID, e_CostCenter) values ('PUMP-1', 'CC-1')");
    const std::string pristine = path("pristine.mdb");
    copyFile(files.equipmentDb(), pristine);

    struct Case {
        const char* marker;
        void (*run)(const schema::DataFiles&);
    };
    for (const Case step : { Case { "V23", schema::UpgradeV23 }, Case { "V30", schema::UpgradeV30 },
             Case { "V35", schema::UpgradeV35 }, Case { "V47", schema::UpgradeV47 } }) {
        // A first run without faults gives the two states that are allowed later, untouched and
        // complete. If they were equal, the loop below would prove nothing, hence the ASSERT.
        copyFile(pristine, files.equipmentDb());
        const std::string before = snapshot(files.equipmentDb());
        step.run(files);
        const std::string after = snapshot(files.equipmentDb());
        ASSERT_NE(before, after);
        ASSERT_NE(after.find(std::string("'") + step.marker + "'|'YES'"), std::string::npos);

        int failures = 0;
        // Moves the failing write further along until the step finishes without reaching it. With
        // a stride of 1, a step that makes 40 writes fails at 1 to 40 and leaves the loop at 41;
        // 500 only bounds the search.
        for (int n = 1; n < 500; n += test_support::fault_stride()) {
            copyFile(pristine, files.equipmentDb());
            vfs.failWrite(n, "gEInfo.mdb");
            step.run(files);
            // Read before the next call, which clears the flag along with the fault. The fault has
            // to be off before the step is run again.
            const bool fired = vfs.fired();
            vfs.failWrite(0, "");
            if (!fired)
                break;
            ++failures;
            const std::string state = snapshot(files.equipmentDb());
            if (state == after)
                continue; // the write that failed came after the commit
            EXPECT_EQ(state, before) << step.marker << ": write " << n;
            step.run(files); // the next start
            EXPECT_EQ(snapshot(files.equipmentDb()), after) << step.marker << ": write " << n;
        }
        // Guards against a loop that ended at once because no write was ever caught.
        EXPECT_GT(failures, 0) << step.marker;
    }
}

namespace {

// How SQLite would find one item by its identifier (or by the condition).
std::string identifierLookupPlan(const std::string& file, const std::string& condition = "e_ID = 'pump-1'")
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    const std::string sql = "explain query plan select * from Equip where " + condition;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    std::string plan;
    // The fourth column of each plan row is its readable detail, which names the index when one is
    // used.
    while (sqlite3_step(st) == SQLITE_ROW)
        plan += reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return plan;
}

}

TEST_F(CheckVersionsTest, ItemsAreFoundByAnIndexOnNewAndUpgradedFiles)
{
    schema::BuildEquipmentDatabase(files.equipmentDb());
    schema::CheckVersions(files);
    EXPECT_NE(identifierLookupPlan(files.equipmentDb()).find("ixEquipId"), std::string::npos);
    EXPECT_NE(identifierLookupPlan(files.equipmentDb(), "ParentItem = 'pump-1'").find("ixEquipParent"),
        std::string::npos);

    // The second half starts over with a legacy file, which must end up with the same two indexes
    // as a new one.
    std::filesystem::remove(files.equipmentDb());
    schema::BuildLegacyEquipmentDatabase(files.equipmentDb());
    schema::BuildLegacyConfigDatabase(files.configDb());
    schema::CheckVersions(files); // a file without Keys runs its first step only
    schema::CheckVersions(files);
    EXPECT_NE(identifierLookupPlan(files.equipmentDb()).find("ixEquipId"), std::string::npos);
    EXPECT_NE(identifierLookupPlan(files.equipmentDb(), "ParentItem = 'pump-1'").find("ixEquipParent"),
        std::string::npos);
    EXPECT_TRUE(sink.boxes.empty());
}
