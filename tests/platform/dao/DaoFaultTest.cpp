/*
 * Breaks database operations at one write or sync after another and checks that the file on disk
 * ends up wholly old or wholly new. The fixture builds one pristine database; an attempt either
 * changes a copy of it or compacts it into a new file. Control runs through the global g_plan: a
 * test loads it, the VFS hooks ask inject() on each call, and faults_off() has to come before
 * state_of() reads the result, since that reading uses the same VFS. States are compared as plain
 * strings. A loop ends early at the first attempt that completes without meeting a fault.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>

#include "DaoTestSupport.h"
#include "WrappingVfs.h"
#include "support/FaultPositions.h"
#include "platform/dao/Database.h"
#include "platform/vb/Error.h"

// A VFS that wraps SQLite's default one and fails the N-th xWrite or xSync.
// Each operation is run with N = 1, 2, ... until it completes; after every
// failure the file is opened again (faults off) and must hold exactly the
// state before the operation or exactly the state after it.

namespace {

enum class FaultKind { Write, Sync };

struct FaultPlan {
    FaultKind kind { FaultKind::Write };
    int countdown { -1 }; // calls left before the failing one; -1: off
    int error { SQLITE_IOERR_WRITE };
    bool persistent { false }; // keep failing after the first fault
    bool failing { false };
    int faults { 0 };
};

// The hooks capture nothing and read this one object, so its contents outlive a test; SetUp and
// TearDown switch it off.
FaultPlan g_plan;

bool inject(FaultKind kind)
{
    // Tested before the kind: once a persistent fault has struck, writes and syncs both fail,
    // whichever kind was planned. These later failures are not added to `faults`.
    if (g_plan.failing)
        return true;
    if (g_plan.kind != kind || g_plan.countdown < 0)
        return false;
    // The countdown is the number of matching calls let through first. With 2, two calls pass (2
    // to 1, 1 to 0), the third finds 0 and fails, leaving -1, so a one-time fault switches itself
    // off.
    if (g_plan.countdown-- > 0)
        return false;
    ++g_plan.faults;
    g_plan.failing = g_plan.persistent;
    return true;
}

// Every file the layer opens goes through the plan: its N-th write or sync
// fails, once or from then on.
void install_faulty_vfs(WrappingVfs& vfs)
{
    vfs.hooks.write = [](const std::string&) { return inject(FaultKind::Write) ? g_plan.error : SQLITE_OK; };
    vfs.hooks.sync = [](const std::string&) { return inject(FaultKind::Sync) ? SQLITE_IOERR_FSYNC : SQLITE_OK; };
}

void faults_off()
{
    // Both fields must be reset: a persistent fault leaves `failing` set, and inject() looks at
    // that before the countdown.
    g_plan.countdown = -1;
    g_plan.failing = false;
}

// Everything a reader can see: each table's fields and rows, in order.
std::string state_of(const std::string& path)
{
    // Opening a missing file throws, so absence gets a text of its own that compares like any
    // other state.
    if (!std::filesystem::exists(path))
        return "<no file>";
    dao::Database db = dao::OpenDatabase(path);
    std::string state;
    dao::TableDefs tables = db.TableDefs();
    for (long t = 0; t < tables.Count(); ++t) {
        dao::TableDef table = tables(t);
        state += "[" + table.Name() + "]";
        for (long f = 0; f < table.Fields().Count(); ++f) {
            dao::Field field = table.Fields(f);
            state += field.Name() + ":" + std::to_string(field.Size()) + (field.AllowZeroLength() ? "z" : "") + ",";
        }
        // Sorting makes the text independent of where rows lie in the file; e_ID differs in each
        // test row, so the order is fixed.
        dao::Recordset rs = db.OpenRecordset("SELECT * FROM [" + table.Name() + "] ORDER BY 1");
        for (; !rs.Eof(); rs.MoveNext())
            for (long f = 0; f < rs.Fields().Count(); ++f)
                state += "|" + vb::text_of(rs.Fields(f).Value());
        state += "\n";
    }
    db.Close();
    // A second look through bare SQLite: the first row of integrity_check is "ok" for a sound file
    // and a problem text otherwise, so damage the rows don't show still makes two states differ.
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &check, nullptr);
    if (sqlite3_step(check) == SQLITE_ROW)
        state += reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    sqlite3_close(raw);
    return state;
}

struct Operation {
    const char* name;
    std::function<void(const std::string& path)> run;
};

struct Fault {
    const char* name;
    FaultKind kind;
    // Result code for failing writes; the sync hook returns its own fixed code.
    int error;
    bool persistent;
};

class DaoFault : public ::testing::Test {
protected:
    void SetUp() override
    {
        install_faulty_vfs(vfs);
        faults_off();
        pristine = folder.file("pristine.mdb");
        dao::Database db = dao::CreateDatabase(pristine);
        dao_test::create_table(db, "Equip", { { "e_ID", 25, false }, { "e_Desc", 50, true }, { "e_Cat", 50, true } });
        dao::Transaction tx(db);
        // Gives ITEM-1000 to ITEM-1299. i % 3 is 0 for every third row from the first, so there
        // are 100 VALVES and 200 PUMPS.
        for (int i = 0; i < 300; ++i)
            db.Execute("Insert into Equip (e_ID, e_Desc, e_Cat) values (?, ?, ?)", dao::dbFailOnError,
                { vb::Variant("ITEM-" + std::to_string(1000 + i)), vb::Variant(std::string(40, 'd')),
                    vb::Variant(i % 3 ? "PUMPS" : "VALVES") });
        tx.commit();
        db.Close();
    }

    void TearDown() override { faults_off(); }

    WrappingVfs vfs;

    // Runs `operation` on a fresh copy with the N-th call failing, for N = 1,
    // 2, ... until it completes, checking the state after every failure.
    void run_until_it_completes(const Operation& operation, const Fault& fault)
    {
        const std::string work = folder.file("work.mdb");
        const std::string before = copy_and_state(work);
        // No fault is planned yet, so this run yields the state a completed operation must reach.
        operation.run(work);
        const std::string after = state_of(work);
        // An operation that changed nothing would make "old or new" a single state, and the checks
        // below would show nothing about half-done work.
        ASSERT_NE(before, after) << operation.name;

        int failures = 0;
        bool completed_once = false;
        // n is the countdown, so 0 fails the very first call. A stride above 1 skips positions,
        // and the bound stops an operation that never completes.
        for (int n = 0; n < 5000; n += test_support::fault_stride()) {
            copy_and_state(work);
            // Loaded only after the copy has been opened and read, or that work would use up the
            // countdown.
            g_plan = { fault.kind, n, fault.error, fault.persistent, false, 0 };
            bool completed = true;
            try {
                operation.run(work);
            } catch (const vb::Error&) {
                completed = false;
            }
            const int faults = g_plan.faults;
            faults_off();
            const std::string now = state_of(work);
            if (completed) {
                // a completed operation is never a failure in disguise
                EXPECT_EQ(now, after) << operation.name << " / " << fault.name << " n=" << n;
                completed_once = true;
                // No fault means n lies past the last matching call, so larger values would show
                // nothing new. A run that completed despite a fault goes on, because a later
                // position may still fail.
                if (faults == 0)
                    break;
                continue;
            }
            ++failures;
            EXPECT_TRUE(now == before || now == after) << operation.name << " / " << fault.name << " n=" << n;
        }
        // Without a single failure the plan never reached the operation, and the state checks
        // would have passed for nothing.
        EXPECT_GT(failures, 0) << operation.name << " / " << fault.name;
        // Past the last write and sync it can fail at, the operation must run through.
        EXPECT_TRUE(completed_once) << operation.name << " / " << fault.name;
    }

    std::string copy_and_state(const std::string& work)
    {
        // The empty suffix is the database itself, which copy_file would refuse to overwrite. A
        // log or journal left by the previous attempt could otherwise be applied to the new copy.
        for (const char* suffix : { "", "-wal", "-shm", "-journal" })
            std::filesystem::remove(work + suffix);
        std::filesystem::copy_file(pristine, work);
        return state_of(work);
    }

    dao_test::TempFolder folder;
    std::string pristine;
};

const Fault kFaults[] = {
    { "write fails once", FaultKind::Write, SQLITE_IOERR_WRITE, false },
    { "disk full from then on", FaultKind::Write, SQLITE_FULL, true },
    { "sync fails from then on", FaultKind::Sync, SQLITE_IOERR_FSYNC, true },
};

}

TEST_F(DaoFault, ATransactionLeavesTheOldOrTheNewState)
{
    // Success leaves 250 rows: 200 changed pumps and 50 new ones, with 100 valves gone. A file
    // with the update but not the deletion matches neither state. If a call throws, tx and then db
    // are destroyed while the plan is still active, so undoing the work meets the faults too.
    const Operation operation { "transaction", [](const std::string& path) {
        dao::Database db = dao::OpenDatabase(path);
        dao::Transaction tx(db);
        db.Execute("Update Equip set e_Desc = 'changed' where e_Cat = 'PUMPS'", dao::dbFailOnError);
        db.Execute("Delete * from Equip where e_Cat = 'VALVES'", dao::dbFailOnError);
        for (int i = 0; i < 50; ++i)
            db.Execute("Insert into Equip (e_ID, e_Cat) values (?, 'NEW')", dao::dbFailOnError,
                { vb::Variant("NEW-" + std::to_string(i)) });
        tx.commit();
        db.Close();
    } };
    for (const Fault& fault : kFaults)
        run_until_it_completes(operation, fault);
}

TEST_F(DaoFault, ATableChangeLeavesTheOldOrTheNewTable)
{
    const Operation operation { "field change", [](const std::string& path) {
        dao::Database db = dao::OpenDatabase(path);
        dao::TableDef equip = db.TableDefs()("Equip");
        // No Transaction is opened here, so the setter by itself has to be all or nothing. In the
        // state text "e_Desc:50z" becomes "e_Desc:50".
        equip.Fields("e_Desc").SetAllowZeroLength(false);
        db.Close();
    } };
    for (const Fault& fault : kFaults)
        run_until_it_completes(operation, fault);
}

TEST_F(DaoFault, CompactionLeavesNoTargetOrACompleteOne)
{
    const std::string target = folder.file("compact.mdb");
    const std::string& source = pristine;
    const std::string expected = state_of(source);
    bool completed_once = false;
    for (int n = 0; n < 5000; n += test_support::fault_stride()) {
        std::filesystem::remove(target);
        // The disk stays full after the first fault, so clearing up a failed compaction has to
        // work without one more successful write.
        g_plan = { FaultKind::Write, n, SQLITE_FULL, true, false, 0 };
        bool completed = true;
        try {
            dao::CompactDatabase(source, target);
        } catch (const vb::Error&) {
            completed = false;
        }
        const int faults = g_plan.faults;
        faults_off();
        // Checked after success and failure alike: the source must keep its content either way.
        EXPECT_EQ(state_of(source), expected);
        if (completed) {
            EXPECT_EQ(state_of(target), expected) << "n=" << n;
            completed_once = true;
            if (faults == 0)
                break;
            continue;
        }
        EXPECT_FALSE(std::filesystem::exists(target)) << "n=" << n;
        // A failed run must also leave no working file behind under another name.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path().filename().string().find(".keldor-compact"), std::string::npos)
                << "n=" << n << " " << entry.path().filename();
    }
    EXPECT_TRUE(completed_once);
}
