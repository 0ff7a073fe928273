/*
 * Times the search window against a hand-written SQLite query on the same generated database, for
 * three search texts. The database is filled once, on the first call of site(), and shared by both
 * sides. Every timed run compares its number of entries with expected_matches and aborts on a
 * difference, so a fast but wrong search gives no figure. The data in fill_site, the search texts
 * and expected_matches therefore have to change together.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchFixture.h"
#include "BenchSite.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Strings.h"
#include "views/SearchWindow.h"
#include "views/frmSearch.h"

// The search window's search over 100,000 items (every tenth with 13
// template values), for a rare text and for the empty text that lists every
// item, the sorted list filled; against one bare SQLite query testing the
// same 42 columns with instr over upper() and the template values with
// EXISTS, building and sorting the same entries.

namespace {

constexpr int kItems = 100000;
constexpr int kTemplateFields = 13;
// Has to be upper case: the bare statement applies upper() to the columns but not to the bound
// text.
constexpr const char* kRareText = "ZEBRA";
constexpr int kRareItems = 10; // items whose serial holds the rare text
// A whole day no item holds: each item's four dates are read as days.
constexpr const char* kUnheldDay = "12/31/1999";

const char* const kColumns[] = { "e_ID", "e_Desc", "e_Model", "e_Serial", "e_Cat", "e_Status", "e_Asset",
    "e_CostCenter", "e_Purchased", "e_Warranty", "e_DateInstalled", "e_DateRetired", "e_Purchase", "e_DepPer",
    "e_Curr", "e_Electrical", "e_Vacuum", "e_Air", "e_Width", "e_WidthUnit", "e_Height", "e_HeightUnit", "e_Depth",
    "e_DepthUnit", "e_Weight", "e_WeightUnit", "e_FacNotes", "e_Bldg", "e_Floor", "e_Line", "e_Location",
    "e_BldAddress", "e_BldCity", "e_BldState", "e_BldZip", "e_BldCountry", "Notes", "Image", "ParentItem",
    "e_Water", "eTemplate", "eManufacturer" };

// Ends the run on an unexpected result code, so a half-filled database is not measured. A finished
// INSERT step returns SQLITE_DONE, hence the second code.
void check(int code)
{
    if (code != SQLITE_OK && code != SQLITE_DONE)
        std::abort();
}

// Items with a dozen of their columns filled as a site would have them, and
// the template values of every tenth; the indexes the start-up adds.
void fill_site(const std::string& path)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(path.c_str(), &db));
    // The BEGIN at the end covers all 230,000 inserts up to the COMMIT; without it each row would
    // be a transaction of its own.
    check(sqlite3_exec(db,
        "CREATE INDEX ixEquipId ON Equip (e_ID); CREATE INDEX ixTemplateValueEId ON TemplateValue (eID); BEGIN",
        nullptr, nullptr, nullptr));
    sqlite3_stmt* item = nullptr;
    check(sqlite3_prepare_v2(db,
        "INSERT INTO Equip (e_ID, e_Desc, e_Model, e_Serial, e_Cat, e_Status, e_Asset, e_Bldg, e_Floor, "
        "e_Location, e_Purchased, Notes, eTemplate, eManufacturer) "
        "VALUES (?, ?, ?, ?, ?, 'OPERATIONAL', ?, 'MAIN PLANT', '2', ?, '01/02/2020', ?, ?, 'ACME PUMPS')",
        -1, &item, nullptr));
    sqlite3_stmt* value = nullptr;
    check(sqlite3_prepare_v2(db,
        "INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('PUMP DATA', ?, ?, ?)", -1, &value,
        nullptr));
    for (int i = 0; i < kItems; ++i) {
        const std::string id = "EQ-" + std::to_string(i);
        const std::string n = std::to_string(i);
        // The step is 100,000 / 10 = 10,000, so the rare serials fall on items 7, 10007 and so on
        // to 90007. None of these is a multiple of ten, so a rare item has no template values and
        // matches by its serial.
        const std::string serial = i % (kItems / kRareItems) == 7 ? std::string("SN-") + kRareText + n : "SN-" + n;
        const std::string texts[] = { id, "PUMP STATION " + n, "MODEL " + std::to_string(i % 97), serial,
            i % 3 ? "GENERAL" : "PUMPS", "A-" + n, "ROOM " + std::to_string(i % 400),
            "Serviced yearly; see the manual.", i % 10 ? "" : "PUMP DATA" };
        for (int c = 0; c < 9; ++c)
            sqlite3_bind_text(item, c + 1, texts[c].c_str(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(item));
        sqlite3_reset(item);
        if (i % 10)
            continue;
        for (int field = 1; field <= kTemplateFields; ++field) {
            const std::string number = std::to_string(field);
            const std::string text = "VALUE " + number + " OF " + n;
            sqlite3_bind_text(value, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(value, 2, number.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(value, 3, text.c_str(), -1, SQLITE_TRANSIENT);
            check(sqlite3_step(value));
            sqlite3_reset(value);
        }
    }
    sqlite3_finalize(item);
    sqlite3_finalize(value);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(db);
}

const bench::EquipmentSite& site()
{
    static const bench::EquipmentSite s("keldor-search-bench", fill_site);
    return s;
}

// The count both sides must reach: 100,000, 0 or 10. Any text that is neither empty nor the unheld
// day is taken for the rare one, so a new text may need its own case.
int expected_matches(const std::string& text)
{
    if (text.empty())
        return kItems;
    return text == kUnheldDay ? 0 : kRareItems;
}

// The text is set before the clock starts and the count checked after it stops. The exact count
// also shows that a repeated search replaces the list instead of adding to it.
double search_time(const std::string& text)
{
    auto& f = forms::instance<views::frmSearch>();
    f.Text1.set_text(text, forms::FireEvents::No);
    const double start = bench::wall_seconds();
    views::SearchItems(f);
    const double seconds = bench::wall_seconds() - start;
    if (f.List1.list_count() != expected_matches(text))
        std::abort();
    return seconds;
}

// Joins the column tests with OR, all on the one parameter ?1, so a single bind serves them. For
// an empty text instr gives 1 on any non-null value, so e_ID already lets the row through; a NULL
// column yields NULL, which cannot undo a true term.
std::string bare_statement()
{
    std::string where;
    for (const char* column : kColumns)
        where += std::string(where.empty() ? "" : " OR ") + "instr(upper(" + column + "), ?1) > 0";
    where += " OR EXISTS (SELECT 1 FROM TemplateValue WHERE TemplateValue.eID = trim(Equip.e_ID)"
             " AND (instr(upper(TemplateValue.uTemplate), ?1) > 0 OR instr(upper(TemplateValue.FieldValue), ?1) > 0))";
    return "SELECT e_ID, e_Desc FROM Equip WHERE " + where;
}

// The clock runs from opening the file to sorting and closing, so connection and prepare costs
// count too. site() must be built already, or its filling would be timed here.
double bare_time(const std::string& text)
{
    const double start = bench::wall_seconds();
    sqlite3* db = nullptr;
    sqlite3_open_v2(site().equipment_db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, bare_statement().c_str(), -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    // A NULL column comes back as a null pointer and is read as an empty string. The byte count is
    // asked after the text, as it measures that conversion.
    auto column = [&](int c) {
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        return value ? std::string(value, static_cast<std::size_t>(sqlite3_column_bytes(statement, c)))
                     : std::string();
    };
    std::vector<std::string> entries;
    while (sqlite3_step(statement) == SQLITE_ROW)
        entries.push_back(vb::Trim(column(0) + ": " + column(1)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    std::sort(entries.begin(), entries.end());
    const double seconds = bench::wall_seconds() - start;
    if (entries.size() != static_cast<std::size_t>(expected_matches(text)))
        std::abort();
    benchmark::DoNotOptimize(entries);
    return seconds;
}

// site() comes first so that filling the database counts neither in a time nor in the memory. The
// peak is reset once and read after all iterations, so its growth covers both sides together, not
// the search alone.
void BM_SearchItems(benchmark::State& state, const std::string& text)
{
    site();
    forms::ScopedScriptedDriver driver;
    bench::reset_peak();
    const long before = bench::peak_kib_since_reset();
    bench::side_by_side(state, { "search_s", "bare_s" }, [&] { return search_time(text); },
        [&] { return bare_time(text); });
    state.counters["peak_growth_MiB"] = static_cast<double>(bench::peak_kib_since_reset() - before) / 1024.0;
    forms::reset_windows();
}

}

BENCHMARK_CAPTURE(BM_SearchItems, rare_text, std::string(kRareText))
    ->UseManualTime()
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchItems, whole_day_no_item, std::string(kUnheldDay))
    ->UseManualTime()
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchItems, empty_text_every_item, std::string())
    ->UseManualTime()
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);
