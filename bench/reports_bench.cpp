#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BenchFixture.h"
#include "BenchSite.h"
#include "qtview/OffscreenApplication.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Strings.h"
#include "platform/xlsx/EmptyTexts.h"
#include "platform/xlsx/Excel.h"
#include "platform/xlsx/WorkbookCopy.h"
#include "qtview/ControlView.h"
#include "qtview/FormWindow.h"
#include "qtview/QtDriver.h"
#include "reports/CategoryChart.h"
#include "reports/ConnectReports.h"
#include "reports/OutputExports.h"
#include "reports/ReportRunner.h"
#include "reports/frmOutput.h"
#include "reports/frmSummary.h"

// Over 100,000 items in 300 categories: the built-in equipment listing run
// into the output window's grid shown with Qt, against the bare query read
// as text into a plain table model shown in a QTableView; the listing with
// financials run and its window closed five times over, as a user does from
// the report picker, with the memory each close leaves behind; that listing
// scrolled by the keys to its far corners and back, against a bare view
// moved the same way; the CSV and workbook exports of that grid against
// bare loops writing the same lines and cells; the category chart against
// the bare query giving the same bars and ties; the summary's counts
// against eleven bare count queries. The
// workbook export also reports how far its run raised the resident memory
// at its peak and how much of that it kept, beside what the grid holds.

namespace {

constexpr int kItems = 100000;
constexpr int kCategories = 300;
constexpr const char* kReportTitle = "EQUIPMENT LISTING";
constexpr const char* kFinancialsTitle = "EQUIPMENT LISTING (WITH FINANCIALS)";

// The built-in listing's statement in SQLite's own dialect.
constexpr const char* kBareReport =
    "SELECT E_ID, E_DESC, E_MODEL, E_SERIAL, E_CAT, E_STATUS, PARENTITEM, E_ELECTRICAL, E_VACUUM, E_AIR, "
    "E_WATER, E_WIDTH || ' ' || E_WIDTHUNIT, E_HEIGHT || ' ' || E_HEIGHTUNIT, E_DEPTH || ' ' || E_DEPTHUNIT, "
    "E_WEIGHT || ' ' || E_WEIGHTUNIT, E_FACNOTES, E_BLDG, E_FLOOR, E_LINE, E_LOCATION, E_BLDADDRESS, E_BLDCITY, "
    "E_BLDSTATE, E_BLDZIP, E_BLDCOUNTRY, NOTES, EMANUFACTURER, ETEMPLATE FROM EQUIP ORDER BY E_ID ASC";

constexpr const char* kBareChart =
    "SELECT Class.Class AS CT, count(Equip.e_Cat) AS CNT FROM Class "
    "LEFT JOIN Equip ON Class.Class = Equip.e_Cat "
    "GROUP BY Class.Class ORDER BY count(Equip.e_Cat) DESC";

constexpr const char* kCountedTables[] = { "Equip", "eTemplate", "Class", "Building", "eAttach", "Reports", "State",
    "Country", "CostCenters", "Floor", "Line" };

void check(int code)
{
    if (code != SQLITE_OK && code != SQLITE_DONE)
        std::abort();
}

std::string category(int i) { return "CATEGORY " + std::to_string(i); }

// Items with the listing's columns filled; category k holds about k / 150
// of its share, so the counts differ and some tie.
void fill_site(const std::string& path)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(path.c_str(), &db));
    check(sqlite3_exec(db, "CREATE INDEX ixEquipId ON Equip (e_ID); BEGIN", nullptr, nullptr, nullptr));
    sqlite3_stmt* item = nullptr;
    check(sqlite3_prepare_v2(db,
        "INSERT INTO Equip (e_ID, e_Desc, e_Model, e_Serial, e_Cat, e_Status, ParentItem, e_Electrical, e_Width, "
        "e_WidthUnit, e_Height, e_HeightUnit, e_Weight, e_WeightUnit, e_Bldg, e_Floor, e_Location, e_BldCity, "
        "Notes, eManufacturer, e_Purchase, e_Asset, e_CostCenter, e_Purchased, e_Warranty, e_DateInstalled, "
        "e_Curr, e_DepPercent, e_DepPer) "
        "VALUES (?1, ?2, ?3, ?4, ?5, 'OPERATIONAL', ?6, '230 V', '120', 'CM', '80', 'CM', ?7, 'KG', 'MAIN PLANT', "
        "'2', ?8, 'SPRINGFIELD', 'Serviced yearly, see \"the manual\".', 'ACME PUMPS', ?7, 'A-' || ?1, 'CC07', "
        "?9, ?10, ?9, 'USD', '10', 'YEAR')",
        -1, &item, nullptr));
    for (int i = 0; i < kItems; ++i) {
        const std::string n = std::to_string(i);
        const int k = static_cast<int>(std::sqrt(static_cast<double>(i % 45150) * 2)) % kCategories;
        const std::string day = std::to_string(10 + i % 18);
        const std::string texts[] = { "EQ-" + n, "PUMP STATION " + n, "MODEL " + std::to_string(i % 97), "SN-" + n,
            category(k), i % 7 ? "EQ-" + std::to_string(i / 7) : "", std::to_string(i % 500),
            "ROOM " + std::to_string(i % 400), "03/" + day + "/2019", "03/" + day + "/2024" };
        for (int c = 0; c < 10; ++c)
            sqlite3_bind_text(item, c + 1, texts[c].c_str(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(item));
        sqlite3_reset(item);
    }
    sqlite3_finalize(item);
    check(sqlite3_exec(db, "DELETE FROM Class", nullptr, nullptr, nullptr));
    sqlite3_stmt* cls = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO Class (Class) VALUES (?)", -1, &cls, nullptr));
    for (int k = 0; k < kCategories; ++k) {
        const std::string name = category(k);
        sqlite3_bind_text(cls, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(cls));
        sqlite3_reset(cls);
    }
    sqlite3_finalize(cls);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(db);
}

// The site with the workbooks the exports write kept in it too.
class BenchSite : public bench::EquipmentSite {
public:
    BenchSite()
        : EquipmentSite("keldor-reports-bench", fill_site)
    {
        xlsx::set_workbook_folder(file("workbooks"));
    }
};

const BenchSite& site()
{
    static const BenchSite s;
    return s;
}

using Table = std::vector<std::vector<std::string>>;

// The bare statement's rows as text, headings first.
Table bare_rows()
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(site().equipment_db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, kBareReport, -1, &statement, nullptr);
    const int columns = sqlite3_column_count(statement);
    Table rows(1);
    for (int c = 0; c < columns; ++c)
        rows[0].emplace_back(sqlite3_column_name(statement, c));
    while (sqlite3_step(statement) == SQLITE_ROW) {
        auto& row = rows.emplace_back();
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            row.emplace_back(text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c)))
                                  : std::string());
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// A plain table model over rows of QString, the least a QTableView needs.
class PlainModel : public QAbstractTableModel {
public:
    explicit PlainModel(std::vector<std::vector<QString>> rows)
        : m_rows(std::move(rows))
    {
    }
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(m_rows.size()) - 1; }
    int columnCount(const QModelIndex& = {}) const override
    {
        return m_rows.empty() ? 0 : static_cast<int>(m_rows[0].size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return m_rows[static_cast<std::size_t>(index.row()) + 1][static_cast<std::size_t>(index.column())];
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        return m_rows[0][static_cast<std::size_t>(section)];
    }

private:
    std::vector<std::vector<QString>> m_rows;
};

// Runs a report and shows its output window drawn whole, as the user waits
// for it; SECONDS is the time that took.
reports::frmOutput& show_report(qtview::QtDriver& driver, const char* title, const char* error_code, double& seconds)
{
    const double start = bench::wall_seconds();
    if (!reports::RunReport(title, error_code))
        std::abort();
    auto& f = forms::instance<reports::frmOutput>();
    f.show();
    QApplication::processEvents();
    driver.window_of(f)->grab();
    seconds = bench::wall_seconds() - start;
    return f;
}

double shown_report(qtview::QtDriver& driver)
{
    double seconds = 0;
    auto& f = show_report(driver, kReportTitle, "KD164", seconds);
    if (f.MFG1.rows() != kItems + 1)
        std::abort();
    f.unload();
    return seconds;
}

double bare_shown_report()
{
    const double start = bench::wall_seconds();
    const Table rows = bare_rows();
    std::vector<std::vector<QString>> texts;
    texts.reserve(rows.size());
    for (const auto& row : rows) {
        auto& out = texts.emplace_back();
        out.reserve(row.size());
        for (const auto& cell : row)
            out.push_back(QString::fromStdString(cell));
    }
    PlainModel model(std::move(texts));
    QTableView view;
    view.resize(760, 410);
    view.setModel(&model);
    view.show();
    QApplication::processEvents();
    view.grab();
    const double seconds = bench::wall_seconds() - start;
    if (model.rowCount() != kItems)
        std::abort();
    return seconds;
}

// The size of the grid as comma-separated text, as the CSV export writes it:
// a comma after each value (quotes around one that needs them), CR LF after
// each line, column 0 left out.
double csv_mib(const forms::FlexGrid& grid)
{
    std::size_t bytes = 0;
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 1; c < grid.cols(); ++c) {
            const std::string text = grid.text_matrix(r, c);
            bytes += text.size() + 1 + (text.find_first_of(",'\"\r\n") == std::string::npos ? 0 : 2);
        }
        bytes += 2;
    }
    return static_cast<double>(bytes) / (1 << 20);
}

// How much the program grows while the report is shown, against the size
// of its comma-separated text: the grid's cells should cost little more.
void count_growth_against_csv(benchmark::State& state, qtview::QtDriver& driver)
{
    ::malloc_trim(0); // what the comparison before freed is not counted
    const long before = bench::rss_kib();
    bench::reset_peak();
    if (!reports::RunReport(kReportTitle, "KD164"))
        std::abort();
    auto& f = forms::instance<reports::frmOutput>();
    f.show();
    QApplication::processEvents();
    driver.window_of(f)->grab();
    const double grown = static_cast<double>(bench::peak_kib_since_reset() - before) / 1024;
    const double csv = csv_mib(f.MFG1);
    state.counters["cells_MiB"] = static_cast<double>(f.MFG1.cell_storage_bytes()) / (1 << 20);
    state.counters["shown_growth_MiB"] = static_cast<double>(bench::rss_kib() - before) / 1024;
    f.unload();
    state.counters["grid_growth_MiB"] = grown;
    state.counters["csv_MiB"] = csv;
    state.counters["growth_per_csv"] = grown / csv;
}

void BM_ReportIntoShownGrid(benchmark::State& state)
{
    qtview::offscreen_application();
    site();
    reports::ConnectReports();
    qtview::QtDriver driver;
    bench::side_by_side_with_peaks(state, [&] { return shown_report(driver); }, [] { return bare_shown_report(); });
    count_growth_against_csv(state, driver);
    driver.drop_all_windows();
    forms::reset_windows();
}

// The path a user waits on, five times over from the report picker: the
// stored report run into the output window, the window shown and drawn,
// then closed. The picker stays open meanwhile, so the closed windows'
// forms are not let go of (the program does that only once no handler of
// theirs can run), while their widgets are; what each close leaves in
// memory is what a long session keeps.
void BM_ReportRunAndClose(benchmark::State& state)
{
    qtview::offscreen_application();
    site();
    reports::ConnectReports();
    qtview::QtDriver driver;
    const long before = bench::rss_kib();
    bench::reset_peak();
    long kept_kib = 0;
    int round = 0;
    for (auto _ : state) {
        double run_s = 0;
        auto& f = show_report(driver, kFinancialsTitle, "KD167", run_s);
        if (f.MFG1.rows() != kItems + 1 || f.MFG1.cols() != 37)
            std::abort();
        const double closing = bench::wall_seconds();
        f.unload();
        // The picker's own event loop deletes the closed window's widgets.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        const double close_s = bench::wall_seconds() - closing;
        kept_kib = bench::rss_kib() - before;
        state.SetIterationTime(run_s + close_s);
        const std::string n = std::to_string(++round);
        state.counters["run" + n + "_s"] = run_s;
        state.counters["close" + n + "_s"] = close_s;
        state.counters["kept" + n + "_MiB"] = static_cast<double>(kept_kib) / 1024;
    }
    state.counters["before_MiB"] = static_cast<double>(before) / 1024;
    state.counters["peak_MiB"] = static_cast<double>(bench::peak_kib_since_reset()) / 1024;
    driver.drop_all_windows();
    forms::reset_windows();
}

// The keys a user presses in a shown report to reach its far corners and
// back: Ctrl+End, Ctrl+Home, End, Home, then ten Page Downs.
struct ScrollKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
constexpr ScrollKey kScrollKeys[] = { { Qt::Key_End, Qt::ControlModifier }, { Qt::Key_Home, Qt::ControlModifier },
    { Qt::Key_End, {} }, { Qt::Key_Home, {} }, { Qt::Key_PageDown, {} }, { Qt::Key_PageDown, {} },
    { Qt::Key_PageDown, {} }, { Qt::Key_PageDown, {} }, { Qt::Key_PageDown, {} }, { Qt::Key_PageDown, {} },
    { Qt::Key_PageDown, {} }, { Qt::Key_PageDown, {} }, { Qt::Key_PageDown, {} }, { Qt::Key_PageDown, {} } };

// Each key pressed on the grid's table, as the keyboard sends it, until the
// grid is drawn again.
double scrolled_by_keys(QWidget& table)
{
    const double start = bench::wall_seconds();
    for (const ScrollKey& k : kScrollKeys) {
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers);
        QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers);
        QApplication::sendEvent(&table, &press);
        QApplication::sendEvent(&table, &release);
        QApplication::processEvents();
        table.grab();
    }
    return bench::wall_seconds() - start;
}

// The same moves in a bare QTableView (its own header row) over the same
// texts: the current cell set and scrolled to, and the view drawn.
double bare_scrolled(QTableView& view)
{
    const double start = bench::wall_seconds();
    const int last_row = view.model()->rowCount() - 1;
    const int last_col = view.model()->columnCount() - 1;
    const int page = std::max(1, view.viewport()->height() / view.rowHeight(0));
    int row = 0;
    int col = 0;
    for (const ScrollKey& k : kScrollKeys) {
        const bool ctrl = k.modifiers == Qt::ControlModifier;
        if (k.key == Qt::Key_End) {
            row = last_row;
            col = ctrl ? last_col : col;
        } else if (k.key == Qt::Key_Home) {
            row = 0;
            col = ctrl ? 0 : col;
        } else {
            row = std::min(last_row, row + page);
        }
        const QModelIndex cell = view.model()->index(row, col);
        view.selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
        view.scrollTo(cell);
        QApplication::processEvents();
        view.grab();
    }
    return bench::wall_seconds() - start;
}

// The listing with financials shown, scrolled by the keys to its far
// corners and back (the 14 keys of kScrollKeys), each key until the grid
// is drawn again with the headings in view; against the bare view over the
// same texts.
void BM_ReportScrolledByKeys(benchmark::State& state)
{
    qtview::offscreen_application();
    site();
    reports::ConnectReports();
    qtview::QtDriver driver;
    double shown_s = 0;
    auto& f = show_report(driver, kFinancialsTitle, "KD167", shown_s);
    f.MFG1.set_focus();
    QWidget* table = driver.window_of(f)->view_of(f.MFG1)->widget();
    std::vector<std::vector<QString>> texts;
    for (int r = 0; r < f.MFG1.rows(); ++r) {
        auto& row = texts.emplace_back();
        for (int c = 1; c < f.MFG1.cols(); ++c)
            row.push_back(QString::fromStdString(f.MFG1.text_matrix(r, c)));
    }
    PlainModel model(std::move(texts));
    QTableView bare;
    bare.resize(table->size());
    bare.setModel(&model);
    bare.show();
    QApplication::processEvents();
    bench::side_by_side_with_peaks(
        state,
        [&] {
            const double seconds = scrolled_by_keys(*table);
            if (f.MFG1.row() != 1 + 10 * f.MFG1.rows_per_page())
                std::abort();
            return seconds;
        },
        [&] { return bare_scrolled(bare); });
    f.unload();
    driver.drop_all_windows();
    forms::reset_windows();
}

// The output window loaded with the report's rows, for the exports.
reports::frmOutput& filled_output_window()
{
    site();
    reports::ConnectReports();
    if (!reports::RunReport(kReportTitle, "KD164"))
        std::abort();
    return forms::instance<reports::frmOutput>();
}

// The grid's cells as the exports read them: row 0 the headings, column 0
// skipped.
Table grid_cells(const forms::FlexGrid& grid)
{
    Table cells;
    for (int r = 0; r < grid.rows(); ++r) {
        auto& row = cells.emplace_back();
        for (int c = 1; c < grid.cols(); ++c)
            row.push_back(grid.text_matrix(r, c));
    }
    return cells;
}

double bare_csv(const Table& cells, const std::string& path)
{
    const double start = bench::wall_seconds();
    std::ofstream out(path, std::ios::binary);
    for (const auto& row : cells) {
        std::string line;
        for (const auto& cell : row) {
            if (cell.find_first_of(",'\"\r\n") == std::string::npos) {
                line += cell;
            } else {
                line += '"';
                for (char ch : cell)
                    line += ch == '"' ? std::string("\"\"") : std::string(1, ch);
                line += '"';
            }
            line += ',';
        }
        out << vb::utf8_to_cp1252(line) << "\r\n";
    }
    out.close();
    return bench::wall_seconds() - start;
}

void BM_ReportCsvExport(benchmark::State& state)
{
    forms::ScopedScriptedDriver driver;
    auto& f = filled_output_window();
    const Table cells = grid_cells(f.MFG1);
    bench::side_by_side(
        state, {},
        [&] {
            driver.choose_file(site().file("ours.csv"));
            const double start = bench::wall_seconds();
            reports::ReportCsvFile(f.MFG1, f.CD1);
            const double seconds = bench::wall_seconds() - start;
            if (driver.last_box().title != "Success")
                std::abort();
            return seconds;
        },
        [&] { return bare_csv(cells, site().file("bare.csv")); });
    forms::reset_windows();
}

bool numeric(const std::string& text)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return *end == '\0';
}

// The heading band's look: bold on the report's band colour.
lxw_format* band_format(lxw_workbook* book)
{
    lxw_format* format = workbook_add_format(book);
    format_set_bold(format);
    format_set_pattern(format, LXW_PATTERN_SOLID);
    format_set_bg_color(format, 0xFC4E82);
    return format;
}

double bare_workbook(const Table& cells, const std::string& path)
{
    const double start = bench::wall_seconds();
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* heading = band_format(book);
    for (std::size_t r = 0; r < cells.size(); ++r)
        for (std::size_t c = 0; c < cells[r].size(); ++c) {
            const std::string& text = cells[r][c];
            lxw_format* format = r == 0 ? heading : nullptr;
            const auto row = static_cast<lxw_row_t>(r);
            const auto col = static_cast<lxw_col_t>(c);
            if (numeric(text))
                worksheet_write_number(sheet, row, col, std::strtod(text.c_str(), nullptr), format);
            else
                worksheet_write_string(sheet, row, col, text.c_str(), format);
        }
    workbook_close(book);
    return bench::wall_seconds() - start;
}

// The workbook the export must write, by a bare loop: written row by row
// in constant memory, every grid cell bordered, empty ones as texts holding
// nothing (written as a stand-in, emptied in a copy of the saved file), the
// heading band bold and filled out to column BZ, each column as wide as its
// longest text plus one.
double bare_same_workbook(const Table& cells, const std::string& path)
{
    const double start = bench::wall_seconds();
    const std::string written = path + ".written";
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(written.c_str(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* heading = band_format(book);
    format_set_border(heading, LXW_BORDER_THIN);
    lxw_format* band = band_format(book);
    lxw_format* border = workbook_add_format(book);
    format_set_border(border, LXW_BORDER_THIN);
    const std::string stand_in(xlsx::kEmptyTextStandIn);
    const std::size_t cols = cells.empty() ? 0 : cells[0].size();
    std::vector<std::size_t> longest(cols, 0);
    for (std::size_t r = 0; r < cells.size(); ++r) {
        for (std::size_t c = 0; c < cells[r].size(); ++c) {
            const std::string& text = cells[r][c];
            lxw_format* format = r == 0 ? heading : border;
            const auto row = static_cast<lxw_row_t>(r);
            const auto col = static_cast<lxw_col_t>(c);
            longest[c] = std::max(longest[c], text.size());
            if (numeric(text))
                worksheet_write_number(sheet, row, col, std::strtod(text.c_str(), nullptr), format);
            else
                worksheet_write_string(sheet, row, col, text.empty() ? stand_in.c_str() : text.c_str(), format);
        }
        if (r == 0)
            for (std::size_t c = cols; c < 78; ++c)
                worksheet_write_blank(sheet, 0, static_cast<lxw_col_t>(c), c == cols ? heading : band);
    }
    for (std::size_t c = 0; c < cols; ++c)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
            longest[c] == 0 ? 8.43 : static_cast<double>(longest[c]) + 1.0, nullptr);
    workbook_close(book);
    std::ofstream(path).close();
    xlsx::CopyWorkbook(written, path, "xl/worksheets/sheet1.xml", [](double) {});
    std::remove(written.c_str());
    return bench::wall_seconds() - start;
}

// How a run of the export moved the resident memory: how far above where it
// started it rose at its peak, and how much it still held after.
struct MemoryUse {
    long peak_growth_kib = 0;
    long kept_kib = 0;
};

void BM_ReportWorkbookExport(benchmark::State& state)
{
    forms::ScopedScriptedDriver driver;
    const long before_grid = bench::rss_kib();
    auto& f = filled_output_window();
    const long grid_kib = bench::rss_kib() - before_grid;
    const Table cells = grid_cells(f.MFG1);
    // The ratio stays against the bare cells alone; the same workbook by a
    // bare loop is timed alongside, to show what the export adds to the
    // writing it cannot skip.
    double same_total = 0;
    MemoryUse ours;
    bench::side_by_side(
        state, {},
        [&] {
            ::malloc_trim(0); // what the bare side freed is not counted as ours
            const long before = bench::rss_kib();
            bench::reset_peak();
            const double start = bench::wall_seconds();
            reports::ExcelExport(f.MFG1, f.Label1, f.Label2, "KD137", "Benchmark report");
            const double seconds = bench::wall_seconds() - start;
            ours.peak_growth_kib = std::max(ours.peak_growth_kib, bench::peak_kib_since_reset() - before);
            ours.kept_kib = std::max(ours.kept_kib, bench::rss_kib() - before);
            if (!driver.boxes().empty())
                std::abort(); // the export failed
            return seconds;
        },
        [&] {
            same_total += bare_same_workbook(cells, site().file("bare-same.xlsx"));
            return bare_workbook(cells, site().file("bare.xlsx"));
        });
    const double same_s = same_total / static_cast<double>(state.iterations());
    state.counters["bare_same_s"] = same_s;
    state.counters["ratio_same"] = state.counters["ours_s"].value / same_s;
    state.counters["grid_MiB"] = static_cast<double>(grid_kib) / 1024;
    state.counters["ours_peak_growth_MiB"] = static_cast<double>(ours.peak_growth_kib) / 1024;
    state.counters["ours_kept_MiB"] = static_cast<double>(ours.kept_kib) / 1024;
    forms::reset_windows();
}

double category_chart(forms::ScriptedDriver& driver)
{
    driver.on_modal("frmResource", [](forms::Form& f) { f.unload(); });
    const double start = bench::wall_seconds();
    reports::ShowCategoryBreakdown();
    const double seconds = bench::wall_seconds() - start;
    if (reports::chart_data().gChartCategories.size() < 21)
        std::abort();
    return seconds;
}

double bare_chart()
{
    const double start = bench::wall_seconds();
    sqlite3* db = nullptr;
    sqlite3_open_v2(site().equipment_db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, kBareChart, -1, &statement, nullptr);
    std::vector<std::pair<std::string, long long>> bars;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const long long count = sqlite3_column_int64(statement, 1);
        if (bars.size() >= 20 && count != bars[19].second)
            break; // the top twenty and every tie with the twentieth
        bars.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), count);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    const double seconds = bench::wall_seconds() - start;
    if (bars.size() + 1 != reports::chart_data().gChartCategories.size())
        std::abort();
    return seconds;
}

void BM_CategoryBreakdown(benchmark::State& state)
{
    site();
    forms::ScopedScriptedDriver driver;
    reports::ConnectReports();
    category_chart(driver); // the chart's bars, for the bare side's check
    bench::side_by_side(state, {}, [&] { return category_chart(driver); }, [] { return bare_chart(); });
    forms::reset_windows();
}

double summary_counts()
{
    const double start = bench::wall_seconds();
    auto& f = forms::instance<reports::frmSummary>(); // the load counts
    const double seconds = bench::wall_seconds() - start;
    if (f.Label8.caption() != std::to_string(kItems))
        std::abort();
    f.unload();
    return seconds;
}

double bare_counts()
{
    const double start = bench::wall_seconds();
    sqlite3* db = nullptr;
    sqlite3_open_v2(site().equipment_db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    long long total = 0;
    for (const char* table : kCountedTables) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, (std::string("SELECT count(*) FROM ") + table).c_str(), -1, &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW)
            total += sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    benchmark::DoNotOptimize(total);
    return bench::wall_seconds() - start;
}

void BM_SummaryCounts(benchmark::State& state)
{
    site();
    forms::ScopedScriptedDriver driver;
    reports::ConnectReports();
    // The summary is opened from the administration window, over the main
    // window: its company count reads the main window's filter, which is
    // loaded already and not part of the summary's cost.
    mainwindow::main_window();
    bench::side_by_side(state, {}, [] { return summary_counts(); }, [] { return bare_counts(); });
    forms::reset_windows();
}

}

BENCHMARK(BM_ReportIntoShownGrid)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportRunAndClose)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportScrolledByKeys)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportCsvExport)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportWorkbookExport)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryBreakdown)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryCounts)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
