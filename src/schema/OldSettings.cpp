/*
 * Carries nine settings from two old tables into eSecurity and then drops those tables. They
 * travel in one array whose positions are fixed: 0 to 6 come from Controls in the order of
 * kFromControls, 7 and 8 from EKeys. The two readers fill in values, storeSettings writes them in
 * one transaction, and its result decides whether the drops follow.
 */
#include "schema/OldSettings.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/dao/Database.h"
#include "platform/vb/Error.h"
#include "schema/DataFiles.h"
#include "schema/StepRunner.h"

namespace schema {

namespace {

// A target column of eSecurity and the value it receives.
struct MovedSetting {
    // Becomes part of the SQL text as a column name, so it must be a fixed name from the code; the
    // value is bound as a parameter.
    std::string_view target;
    std::string value;
};

// Controls columns, read from its first row, and where each goes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kFromControls { {
    { "SysClose", "SysClose" },
    { "Financial", "ShowFin" },
    { "ChgLookup", "AccPost" },
    { "RegAddCopy", "RegAdd" },
    { "RegEdit", "RegEdit" },
    { "RegDel", "RegDel" },
    { "ReadPrint", "PrintOK" },
} };

// A value that cannot be read (no table, no row, Null) is ''.
std::string readText(dao::Recordset& rs, std::string_view column)
{
    std::string value;
    vb::skip_on_error([&] { value = vb::text_of(rs[column]); });
    return value;
}

std::string readEKey(dao::Database& db, std::string_view variable)
{
    std::string value;
    vb::skip_on_error([&] {
        dao::Recordset rs = db.OpenRecordset("Select Value from EKeys where Variable = ?",
            { std::string(variable) });
        value = readText(rs, "Value");
        rs.Close();
    });
    return value;
}

void readControls(const DataFiles& files, std::array<MovedSetting, 9>& settings)
{
    vb::skip_on_error([&] {
        dao::Database db = openShared(files, files.equipmentDb());
        // The inner guard lets the connection be closed even when Controls is missing; the outer
        // one covers a file that cannot be opened.
        vb::skip_on_error([&] {
            dao::Recordset rs = db.OpenRecordset("Select * from Controls");
            for (std::size_t i = 0; i < kFromControls.size(); ++i)
                settings[i] = { kFromControls[i].second, readText(rs, kFromControls[i].first) };
            rs.Close();
        });
        db.Close();
    });
}

void readEKeys(const DataFiles& files, std::array<MovedSetting, 9>& settings)
{
    vb::skip_on_error([&] {
        dao::Database db = openShared(files, files.configDb());
        // Positions 7 and 8 must agree with the targets that moveOldSettings assigns.
        settings[7].value = readEKey(db, "rptHeader");
        settings[8].value = readEKey(db, "rptFile");
        db.Close();
    });
}

// Whether every setting landed in the row: all nine updates or none.
bool storeSettings(const DataFiles& files, const std::array<MovedSetting, 9>& settings)
{
    // Declared outside the guarded block so that the transaction object is destroyed before the
    // connection is closed.
    dao::Database db;
    const bool stored = vb::skip_on_error([&] {
        db = openShared(files, files.settingsDb());
        dao::Transaction tx(db);
        for (const auto& setting : settings) {
            // No Where clause, as the table is meant to hold a single row. The first setting gives
            // "Update eSecurity set SysClose = ?".
            db.Execute("Update eSecurity set " + std::string(setting.target) + " = ?",
                dao::dbFailOnError, { setting.value });
            // An update that matches no row is not an error in SQL, so an empty table would pass
            // for success. Raising here leaves before the commit, and the false result keeps the
            // old tables.
            if (db.RecordsAffected() < 1)
                vb::raise(3021, "eSecurity holds no row.", "Keldor");
        }
        tx.commit();
    });
    vb::skip_on_error([&] { db.Close(); });
    return stored;
}

void dropTable(const DataFiles& files, const std::string& path, std::string_view sql)
{
    vb::skip_on_error([&] {
        dao::Database db = openShared(files, path);
        vb::skip_on_error([&] { db.Execute(sql); });
        db.Close();
    });
}

}

void moveOldSettings(const DataFiles& files)
{
    std::array<MovedSetting, 9> settings {};
    // Targets are set before anything is read, because a reader that fails early assigns none, and
    // storeSettings would then build an update without a column name.
    for (std::size_t i = 0; i < kFromControls.size(); ++i)
        settings[i].target = kFromControls[i].second;
    // The report header kind was kept under 'rptHeader', its file under 'rptFile'.
    settings[7].target = "RepType";
    settings[8].target = "RepHeader";

    readControls(files, settings);
    readEKeys(files, settings);
    if (!storeSettings(files, settings))
        return;
    // Each drop has its own guards, so a failure in one file does not stop the other.
    dropTable(files, files.equipmentDb(), "Drop Table Controls");
    dropTable(files, files.configDb(), "Drop Table eKeys");
}

}
