/*
 * Fills two database files with mail addresses, then times two ways of turning them into sorted
 * entry lists: loading the e-mail window, and plain SQL with hand-built strings. MailSite owns the
 * files and points the shared application state at them, so it has to stay alive while either side
 * runs. Each timed callback returns its own seconds to side_by_side. The entry counts of both are
 * compared afterwards, so a side that loses rows fails instead of looking fast.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchFixture.h"
#include "alerts/frmEMail.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/forms/ListItems.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Strings.h"
#include "services/SharedState.h"
#include "stand-ins/addins/SiblingFiles.h"
#include "stand-ins/hostlib/HostDatabases.h"

// The e-mail window's load with 20,000 entries in the contacts add-in's list
// (10,000 companies with an address and 10,000 contact persons) and 2,000
// host accounts, next to the bare sqlite3 C API building the same entry
// texts: open each file, run the same three selects, trim the fields, build
// the texts and put each list in the order the window's sorted lists keep
// (without regard to case, blanks and punctuation first).

namespace {

constexpr int kCompanies = 10000;
constexpr int kContacts = 10000;
constexpr int kAccounts = 2000;
const std::string kDot = "\xC2\xB7";

// Sets up global state in its constructor and takes it down in its destructor, so two of these
// must not be alive at once. The driver is declared after the folder and is therefore destroyed
// before it.
class MailSite {
public:
    MailSite()
    {
        const std::string users = m_folder.path() + "/users";
        const std::string contacts = m_folder.path() + "/contacts";
        std::filesystem::create_directories(users);
        std::filesystem::create_directories(contacts);
        // ADMIN takes number 1 and has an address, so the loop below starts at 2: 1 + 1,999 gives
        // the 2,000 accounts of kAccounts.
        standins::create_user_database(users, 1, "ADMIN", "admin@plant.org", 0);
        standins::create_sibling_files(standins::Sibling::Contacts, contacts);

        auto u = dao::OpenDatabase(users + "/g_udat.mdb");
        // One transaction spans all the inserts; otherwise every row would be committed by itself,
        // which makes the set-up far slower.
        u.BeginTrans();
        for (int i = 2; i <= kAccounts; ++i)
            u.Execute("INSERT INTO EMPS (empno, EmpName, EMail) VALUES (?, ?, ?)", dao::dbFailOnError,
                { i, "Account " + std::to_string(i), "user" + std::to_string(i) + "@plant.org" });
        u.CommitTrans();
        u.Close();

        auto c = dao::OpenDatabase(contacts + "/gMatrix.mdb");
        c.BeginTrans();
        for (int i = 1; i <= kCompanies; ++i)
            c.Execute("INSERT INTO Listing (Vendor_Number, Company_Name, EMail) VALUES (?, ?, ?)", dao::dbFailOnError,
                { std::to_string(i), "Company " + std::to_string(i) + " ", " sales@company" + std::to_string(i) + ".com" });
        // The remainder gives every company exactly one person: i = 1 goes to company 2, i = 9,999
        // to company 10,000 and i = 10,000 to company 1. The inner join in bare_entries therefore
        // returns exactly kContacts rows.
        for (int i = 1; i <= kContacts; ++i)
            c.Execute("INSERT INTO matrix_g (vnum, Name, Title, [E-Mail]) VALUES (?, ?, ?, ?)", dao::dbFailOnError,
                { std::to_string(1 + i % kCompanies), "Person " + std::to_string(i), "Buyer",
                    "person" + std::to_string(i) + "@company.com" });
        c.CommitTrans();
        c.Close();

        auto& s = services::state();
        s.paths.gUserDbPath = users;
        s.folders.gContactsDataPath = contacts;
        forms::set_driver(&m_driver);
        alerts::ConnectEMailWindow();
        auto& main = mainwindow::main_window();
        main.Combo9.add_item("COMPANY 77");
        main.Combo9.set_list_index(main.Combo9.list_count() - 1, forms::FireEvents::No);
    }
    // The windows go while the driver still exists, and the global driver pointer is cleared
    // before the member it points to is destroyed.
    ~MailSite()
    {
        forms::reset_windows();
        forms::set_driver(nullptr);
        services::reset_state();
    }

    std::string users_db() const { return m_folder.path() + "/users/g_udat.mdb"; }
    std::string contacts_db() const { return m_folder.path() + "/contacts/gMatrix.mdb"; }

private:
    bench::BenchFolder m_folder { "keldor-alerts-bench" };
    forms::ScriptedDriver m_driver;
};

// SQLite returns a null pointer for NULL, which becomes an empty text here. The result is a string
// of its own, because SQLite's buffer does not outlive the next step.
std::string column(sqlite3_stmt* st, int i)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return vb::Trim(text ? text : "");
}

// Runs one select and hands each row to `row`.
template<class Row>
void each_row(sqlite3* db, const char* sql, Row row)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        std::abort();
    // Any result other than a row ends the loop, an error included; a list cut short that way
    // shows up in the count check of the benchmark.
    while (sqlite3_step(st) == SQLITE_ROW)
        row(st);
    sqlite3_finalize(st);
}

// The caller owns the connection and has to close it.
sqlite3* open_read_only(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        std::abort();
    return db;
}

// The two lists of the window, built with the bare API.
std::size_t bare_entries(const MailSite& site)
{
    std::vector<std::string> accounts;
    sqlite3* users = open_read_only(site.users_db());
    // The WHERE clause drops NULL and empty addresses, but one made of blanks passes it, so the
    // trimmed text is tested again.
    each_row(users, "SELECT EmpName, EMail FROM EMPS WHERE EMail <> ''", [&](sqlite3_stmt* st) {
        const std::string mail = column(st, 1);
        if (!mail.empty())
            accounts.push_back(column(st, 0) + std::string(183, ' ') + kDot + mail);
    });
    sqlite3_close(users);
    std::stable_sort(accounts.begin(), accounts.end(), forms::list_order_less);

    std::vector<std::string> contacts;
    sqlite3* matrix = open_read_only(site.contacts_db());
    each_row(matrix, "SELECT Company_Name, EMail FROM Listing WHERE EMail <> ''", [&](sqlite3_stmt* st) {
        const std::string mail = column(st, 1);
        if (!mail.empty())
            contacts.push_back(column(st, 0) + " " + kDot + " " + mail + " (*)");
    });
    each_row(matrix,
        "SELECT v.Company_Name, m.[E-Mail], m.Name, m.Title FROM Listing v INNER JOIN matrix_g m "
        "ON m.vnum = v.Vendor_Number WHERE m.[E-Mail] <> ''",
        [&](sqlite3_stmt* st) {
            const std::string mail = column(st, 1);
            if (!mail.empty())
                contacts.push_back(column(st, 0) + " " + kDot + " " + mail + " (" + column(st, 2) + " - "
                    + column(st, 3) + ")");
        });
    sqlite3_close(matrix);
    std::stable_sort(contacts.begin(), contacts.end(), forms::list_order_less);
    return accounts.size() + contacts.size();
}

void BM_EMailWindowLoad(benchmark::State& state)
{
    MailSite site;
    std::size_t ours_count = 0;
    std::size_t bare_count = 0;
    bench::side_by_side(
        state, {},
        [&] {
            const double start = bench::thread_seconds();
            auto& w = forms::instance<alerts::frmEMail>();
            ours_count = static_cast<std::size_t>(w.Combo1.list_count() + w.Combo2.list_count());
            benchmark::DoNotOptimize(w.Combo1.text());
            const double took = bench::thread_seconds() - start;
            // Unloading comes after the clock is read, so it is not counted, and the next round
            // has to load the window again.
            w.unload();
            return took;
        },
        [&] {
            const double start = bench::thread_seconds();
            bare_count = bare_entries(site);
            return bench::thread_seconds() - start;
        });
    // The expected total is 10,000 + 10,000 + 2,000 = 22,000 entries.
    if (ours_count != bare_count || ours_count != kCompanies + kContacts + kAccounts)
        state.SkipWithError("the window and the bare queries listed different numbers of entries");
}
BENCHMARK(BM_EMailWindowLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}
