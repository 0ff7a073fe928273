/*
 * Asks the unit, currency, cost center and building checks about add-in databases built in a
 * temporary folder. The fixture creates the files and then points services::state() at them, since
 * the folders and the switch reach the checks through that state and not as arguments. A test
 * inserts rows or takes a file away, calls a check through ask() and compares both its result and
 * its tag with expect_answer(). Between them the tests fix the order inventory, maintenance,
 * purchasing, and what a missing file counts as for each check.
 */
#include "siblings/inuse/InUseChecks.h"

#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/dao/Database.h"
#include "platform/win/SiteSettings.h"
#include "stand-ins/addins/SiblingFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace siblings {
namespace {

using standins::Sibling;
using Check = std::function<bool(const std::string&, std::string&)>;

// The inventory, maintenance and purchasing add-ins' real files in a
// temporary site, their folders known, USECONSTRAINTS on.
class InUseCheckTest : public ::testing::Test {
public:
    InUseCheckTest()
    {
        // Must come before the assignments to the state below, which it would otherwise undo; it
        // also drops whatever an earlier test left behind.
        services::reset_state();
        win::SiteSettings settings;
        settings.set(win::SiteSettings::kDatabasePassword, "pw");
        services::set_site_settings(settings);
        // The process id keeps test programs running side by side apart. Tests of one process
        // share the path, so the folder is emptied before it is filled.
        root = std::filesystem::temp_directory_path() / ("keldor-inuse-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        for (Sibling sibling : { Sibling::Inventory, Sibling::Maintenance, Sibling::Purchasing }) {
            const auto folder = root / standins::folder_name(sibling);
            std::filesystem::create_directories(folder);
            standins::create_sibling_files(sibling, folder.string());
        }
        // A reference, so the paths go into the shared state itself; a copy would leave the checks
        // without folders.
        auto& folders = services::state().folders;
        folders.gInventoryDataPath = folder(Sibling::Inventory);
        folders.gMaintenanceDataPath = folder(Sibling::Maintenance);
        folders.gPurchasingDataPath = folder(Sibling::Purchasing);
        services::state().keys.gUseConstraints = true;
    }
    ~InUseCheckTest() override
    {
        // The overload taking an error code does not throw when a file cannot be deleted, which
        // matters because an exception leaving a destructor ends the program.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        services::forget_site_settings();
        services::reset_state();
    }

    std::string folder(Sibling sibling) const { return (root / standins::folder_name(sibling)).string(); }

    // Table and column are pasted into the statement, because a parameter can only stand for a
    // value; they must be plain names. The value is bound, so O'HARA HALL needs no escaping.
    void add_row(Sibling sibling, const char* file, const std::string& table, const std::string& column,
        const std::string& value)
    {
        auto db = dao::OpenDatabase((root / standins::folder_name(sibling) / file).string());
        db.Execute("INSERT INTO " + table + " (" + column + ") VALUES (?)", dao::dbFailOnError, { value });
        db.Close();
    }
    // Public because the case lambdas call it through a plain InUseCheckTest&, which a derived
    // test class may not do with a protected member.
    void inventory(const std::string& table, const std::string& column, const std::string& value)
    {
        add_row(Sibling::Inventory, "GTOLV.MDB", table, column, value);
    }
    void maintenance(const std::string& table, const std::string& column, const std::string& value)
    {
        add_row(Sibling::Maintenance, "gTasks.mdb", table, column, value);
    }
    void purchasing(const std::string& column, const std::string& value)
    {
        add_row(Sibling::Purchasing, "gPCMain.mdb", "Details", column, value);
    }
    void remove_file(Sibling sibling, const char* file)
    {
        // Removing a file that is not there returns false and raises nothing, so a misspelt name
        // would leave the real file in place unnoticed.
        std::filesystem::remove(root / standins::folder_name(sibling) / file);
    }

    std::filesystem::path root;
};

struct Answer {
    bool inUse;
    std::string tag; // what the tag holds afterwards; it starts as "(OLD)"
};

// Starting from a known text shows whether a check wrote to the tag: a false answer has to leave
// "(OLD)" as it was, neither replaced nor emptied.
Answer ask(const Check& check, const std::string& value)
{
    std::string tag = "(OLD)";
    const bool inUse = check(value, tag);
    return { inUse, tag };
}

// Uses EXPECT and not ASSERT, so a wrong result still has its tag compared and the remaining cases
// still run; the label tells which case failed.
void expect_answer(const Answer& actual, const Answer& expected, const std::string& label)
{
    EXPECT_EQ(actual.inUse, expected.inUse) << label;
    EXPECT_EQ(actual.tag, expected.tag) << label;
}

// The same rows are asked about three times. The first pass shows that they are found, so the
// false answers later come from the switch or the folders and not from missing rows.
TEST_F(InUseCheckTest, OffOrWithoutFoldersNothingIsInUse)
{
    inventory("gItems", "UnitOfMeasure", "EA");
    inventory("gItems", "Currency", "USD");
    inventory("gItems", "CostCenter", "CC-1");
    inventory("gWH", "Location", "NORTH");
    const std::vector<std::pair<Check, std::string>> used {
        { IsUnitInUse, "EA" }, { IsCurrencyInUse, "USD" }, { IsCostCenterInUse, "CC-1" }, { IsBuildingInUse, "NORTH" } };
    for (const auto& [check, value] : used)
        expect_answer(ask(check, value), { true, "(TK)" }, value + " while on");

    services::state().keys.gUseConstraints = false;
    for (const auto& [check, value] : used)
        expect_answer(ask(check, value), { false, "(OLD)" }, value + " while off");

    // No sibling installed: even unreadable files are not looked for.
    services::state().keys.gUseConstraints = true;
    services::state().folders = {};
    // A path of blanks counts as no folder. Taken as a real one, it would lead the cost center
    // check to a missing inventory file, which it answers with true and "(TK)".
    services::state().folders.gInventoryDataPath = "   ";
    for (const auto& [check, value] : used)
        expect_answer(ask(check, value), { false, "(OLD)" }, value + " without folders");
}

// The first add-in with a hit gives the tag and later ones do not change it: BOX is in gItems and
// in Details and gets "(TK)", CC-7 is in OpenWO and in Details and gets "(QD)".
TEST_F(InUseCheckTest, FirstSiblingInOrderNamesTheUser)
{
    struct Case {
        const char* label;
        std::function<void(InUseCheckTest&)> rows;
        Check check;
        std::string value;
        Answer expected;
    };
    const std::vector<Case> cases {
        { "unit in inventory and purchasing", [](auto& t) { t.inventory("gItems", "UnitOfMeasure", "BOX"); t.purchasing("UOM", "BOX"); },
            IsUnitInUse, "BOX", { true, "(TK)" } },
        { "unit in purchasing only", [](auto& t) { t.purchasing("UOM", "KG"); }, IsUnitInUse, "KG", { true, "(ZT)" } },
        { "unit compared without regard to case", [](auto& t) { t.purchasing("UOM", "Lb"); }, IsUnitInUse, "LB",
            { true, "(ZT)" } },
        { "unit nobody uses", [](auto& t) { t.inventory("gItems", "UnitOfMeasure", "EA"); }, IsUnitInUse, "M",
            { false, "(OLD)" } },
        { "currency in purchasing", [](auto& t) { t.purchasing("Curr", "EUR"); }, IsCurrencyInUse, "EUR",
            { true, "(ZT)" } },
        { "cost center in maintenance and purchasing",
            [](auto& t) { t.maintenance("OpenWO", "ConCostC", "CC-7"); t.purchasing("CostCenter", "CC-7"); },
            IsCostCenterInUse, "CC-7", { true, "(QD)" } },
        { "cost center of an inventory warehouse", [](auto& t) { t.inventory("gWH", "CostCenter", "CC-W"); },
            IsCostCenterInUse, "CC-W", { true, "(TK)" } },
        { "cost center of a maintenance task", [](auto& t) { t.maintenance("gTasks", "IHCostC", "CC-T"); },
            IsCostCenterInUse, "CC-T", { true, "(QD)" } },
        { "cost center only purchasing uses", [](auto& t) { t.purchasing("CostCenter", "CC-P"); },
            IsCostCenterInUse, "CC-P", { true, "(ZT)" } },
        { "building as a warehouse location", [](auto& t) { t.inventory("gWH", "Location", "O'HARA HALL"); },
            IsBuildingInUse, "O'HARA HALL", { true, "(TK)" } },
        // Values are bound: an apostrophe is an ordinary character, not a failed query.
        { "apostrophe in an unused cost center", [](auto&) {}, IsCostCenterInUse, "CC'9", { false, "(OLD)" } },
        // The value is compared as given: blanks around it do not match.
        { "padded building", [](auto& t) { t.inventory("gWH", "Location", "WEST"); }, IsBuildingInUse, " WEST ",
            { false, "(OLD)" } },
    };
    for (const auto& c : cases) {
        // Rows of earlier cases stay in the files, as the fixture is built once for the whole
        // test. A new case therefore needs a value no other case inserts.
        c.rows(*this);
        expect_answer(ask(c.check, c.value), c.expected, c.label);
    }
}

// UNUSED is in no row, so a true answer can only come from the missing file. Without the inventory
// file the unit, currency and building checks go on and end in false, while the cost center check
// stops there with "(TK)".
TEST_F(InUseCheckTest, UnreadableFilesCountPerQuery)
{
    struct Case {
        const char* label;
        Sibling sibling;
        const char* file;
        Check check;
        Answer expected;
    };
    const std::vector<Case> cases {
        { "inventory missing, unit", Sibling::Inventory, "GTOLV.MDB", IsUnitInUse, { false, "(OLD)" } },
        { "inventory missing, currency", Sibling::Inventory, "GTOLV.MDB", IsCurrencyInUse, { false, "(OLD)" } },
        { "inventory missing, building", Sibling::Inventory, "GTOLV.MDB", IsBuildingInUse, { false, "(OLD)" } },
        { "inventory missing, cost center", Sibling::Inventory, "GTOLV.MDB", IsCostCenterInUse, { true, "(TK)" } },
        { "maintenance missing, cost center", Sibling::Maintenance, "gTasks.mdb", IsCostCenterInUse,
            { true, "(QD)" } },
        { "purchasing missing, unit", Sibling::Purchasing, "gPCMain.mdb", IsUnitInUse, { true, "(ZT)" } },
        { "purchasing missing, currency", Sibling::Purchasing, "gPCMain.mdb", IsCurrencyInUse, { true, "(ZT)" } },
        { "purchasing missing, cost center", Sibling::Purchasing, "gPCMain.mdb", IsCostCenterInUse,
            { true, "(ZT)" } },
    };
    for (const auto& c : cases) {
        const auto path = root / standins::folder_name(c.sibling) / c.file;
        // Directly under root, so the file is outside every add-in folder but still on the same
        // file system, where a rename suffices.
        const auto kept = root / "kept.mdb";
        std::filesystem::rename(path, kept);
        expect_answer(ask(c.check, "UNUSED"), c.expected, c.label);
        // Put back before the next case: with GTOLV.MDB still away, the case of the missing
        // maintenance file would get "(TK)" instead of "(QD)".
        std::filesystem::rename(kept, path);
    }

    // An earlier hit wins over a later unreadable file.
    inventory("gItems", "UnitOfMeasure", "EA");
    // For a unit found nowhere this missing file gave "(ZT)" above; EA is found in inventory
    // first, so the answer stays "(TK)".
    remove_file(Sibling::Purchasing, "gPCMain.mdb");
    expect_answer(ask(IsUnitInUse, "EA"), { true, "(TK)" }, "inventory hit before missing purchasing");
}

TEST_F(InUseCheckTest, TagIsKeptAfterAFalseAnswer)
{
    maintenance("gTasks", "ConCostC", "CC-1");
    // One string goes through all the calls, without ask(), which would start each from "(OLD)".
    std::string tag;
    EXPECT_TRUE(IsCostCenterInUse("CC-1", tag));
    EXPECT_EQ(tag, "(QD)");
    EXPECT_FALSE(IsCurrencyInUse("USD", tag));
    EXPECT_FALSE(IsCostCenterInUse("CC-2", tag));
    // One comparison covers both false answers, the other check's and that of the check that set
    // the tag.
    EXPECT_EQ(tag, "(QD)");
}

}
}
