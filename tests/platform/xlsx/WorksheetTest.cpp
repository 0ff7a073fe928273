#include "platform/xlsx/Excel.h"
#include "platform/vb/Error.h"
#include "platform/xlsx/EmptyTexts.h"
#include "platform/xlsx/WorkbookCheck.h"
#include "platform/xlsx/WorkbookCopy.h"
#include "platform/xlsx/ZipDirectory.h"
#include "reports/ZipRead.h"
#include "support/RealRegion.h"
#include "support/SheetFileNumbers.h"
#include "support/FaultPositions.h"
#include "support/HeldFiles.h"
#include "support/TemporarySite.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace xlsx {
namespace {

// A cell as the saved sheet holds it: a text (shared or written in the
// sheet), a number, or a blank that holds no value (a styled cell).
struct SavedCell {
    std::string ref;
    std::string kind; // "text", "number" or "blank"
    std::string shown;
    bool operator==(const SavedCell&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SavedCell& cell)
{
    return out << cell.ref << " " << cell.kind << " \"" << cell.shown << "\"";
}

// The shared strings of a saved workbook; none when it writes its texts in
// the sheet.
std::string shared_strings(const std::string& path)
{
    try {
        return reports::testing::zip_member(path, "xl/sharedStrings.xml");
    } catch (const std::runtime_error&) {
        return "";
    }
}

// What the text element following `at` holds.
std::string text_element(const std::string& xml, std::size_t at)
{
    const auto start = xml.find('>', xml.find("<t", at)) + 1;
    return xml.substr(start, xml.find("</t>", start) - start);
}

// The cells of a saved sheet in the order the file lists them, each as its
// reference, its kind and what it shows: a number as written, a text as
// written in the sheet or looked up in the shared strings.
std::vector<SavedCell> saved_cells_by_kind(const std::string& path)
{
    const std::string sheet = reports::testing::zip_member(path, "xl/worksheets/sheet1.xml");
    const std::string strings = shared_strings(path);
    std::vector<std::string> texts;
    for (auto at = strings.find("<si>"); at != std::string::npos; at = strings.find("<si>", at + 1))
        texts.push_back(text_element(strings, at));
    std::vector<SavedCell> cells;
    for (auto at = sheet.find("<c r=\""); at != std::string::npos; at = sheet.find("<c r=\"", at)) {
        at += 6;
        SavedCell cell { sheet.substr(at, sheet.find('"', at) - at), "blank", "" };
        const auto tag_end = sheet.find('>', at);
        const bool text = sheet.substr(at, tag_end - at).find("t=\"s\"") != std::string::npos;
        const bool inline_text = sheet.substr(at, tag_end - at).find("t=\"inlineStr\"") != std::string::npos;
        if (inline_text) {
            cell.kind = "text";
            cell.shown = text_element(sheet, tag_end);
        } else if (sheet[tag_end - 1] != '/') {
            const auto v = sheet.find("<v>", tag_end) + 3;
            cell.shown = sheet.substr(v, sheet.find("</v>", v) - v);
            cell.kind = text ? "text" : "number";
            if (text)
                cell.shown = texts.at(std::stoul(cell.shown));
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

// The style a saved cell's tag names ("s=\"2\""), empty for none.
struct CellXmlLook {
    CellXmlLook(const std::string& sheet, const std::string& ref)
    {
        const auto start = sheet.find("<c r=\"" + ref + "\"");
        const std::string tag = sheet.substr(start, sheet.find('>', start) - start);
        const auto s = tag.find(" s=\"");
        if (s != std::string::npos)
            style = tag.substr(s + 1, tag.find('"', s + 4) - s);
    }
    std::string style;
};

// The cells of a saved sheet, each as its reference and what it shows.
std::vector<std::pair<std::string, std::string>> saved_cells(const std::string& path)
{
    std::vector<std::pair<std::string, std::string>> cells;
    for (const SavedCell& cell : saved_cells_by_kind(path))
        cells.emplace_back(cell.ref, cell.shown);
    return cells;
}

// Cells written out of order and overwritten hold their last values in
// their places, in the sheet and in the saved workbook, which lists them
// row by row, left to right.
TEST(WorksheetTest, CellsWrittenOutOfOrderAndOverwrittenReadBackInPlace)
{
    Worksheet sheet;
    sheet.set_cell(3, 2, vb::Variant("early"));
    sheet.set_cell(1, 3, vb::Variant(5.0));
    sheet.set_cell(1, 1, vb::Variant("first"));
    sheet.set_cell(3, 1, vb::Variant("'007"));
    sheet.set_cell(1, 2, vb::Variant("draft"));
    sheet.set_cell(1, 2, vb::Variant("1,200"));
    sheet.set_text(2, 4, "");
    sheet.set_cell(3, 2, vb::Variant("final"));
    sheet.set_number(2, 1, 2.5);
    sheet.set_text(2, 2, "12");
    sheet.set_cell(1, 3, vb::Variant("replaced"));

    EXPECT_EQ(sheet.last_row(), 3);
    EXPECT_EQ(sheet.last_col(), 4);
    for (const auto& [row, col] : { std::pair { 2, 3 }, { 4, 1 }, { 1, 5 }, { 0, 1 } })
        EXPECT_EQ(sheet.cell(row, col), nullptr) << row << "," << col;
    ASSERT_NE(sheet.cell(1, 2), nullptr);
    EXPECT_TRUE(sheet.cell(1, 2)->is_number);
    EXPECT_EQ(sheet.cell(1, 2)->number, 1200);
    ASSERT_NE(sheet.cell(2, 4), nullptr);
    EXPECT_EQ(sheet.cell(2, 4)->text, "");
    EXPECT_THROW(sheet.set_text(1, 16385, "x"), vb::Error);
    EXPECT_EQ(sheet.last_col(), 4);

    const auto folder = std::filesystem::temp_directory_path() / ("worksheet-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "out-of-order.xlsx").string();
    sheet.save_as(path);
    const auto cells = saved_cells(path);
    std::filesystem::remove_all(folder);
    const std::vector<std::pair<std::string, std::string>> expected { { "A1", "first" }, { "B1", "1200" },
        { "C1", "replaced" }, { "A2", "2.5" }, { "B2", "12" }, { "D2", "" }, { "A3", "007" }, { "B3", "final" } };
    EXPECT_EQ(cells, expected);
}

// A typed entry becomes a number only when its text is one in the stored
// form without doubt; one the program would read as a number only by
// dropping commas or reading an exponent stays the text it is.
TEST(WorksheetTest, ATypedEntryIsANumberOnlyWithoutDoubt)
{
    Worksheet sheet;
    const std::vector<std::pair<std::string, std::optional<double>>> entries { { "1,5", std::nullopt },
        { "1234,56", std::nullopt }, { "1,2,3", std::nullopt }, { "1,5E3", std::nullopt }, { "12-", std::nullopt },
        { "1,200", 1200 }, { "-0.5", -0.5 }, { " 42 ", 42 } };
    for (std::size_t i = 0; i < entries.size(); ++i)
        sheet.set_cell(1, static_cast<int>(i) + 1, vb::Variant(entries[i].first));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [text, number] = entries[i];
        const CellValue* cell = sheet.cell(1, static_cast<int>(i) + 1);
        ASSERT_NE(cell, nullptr) << text;
        EXPECT_EQ(cell->is_number, number.has_value()) << text;
        if (number)
            EXPECT_EQ(cell->number, *number) << text;
        else
            EXPECT_EQ(cell->text, text);
    }
}

// A fitted column is as wide as its longest shown text plus one; a column
// fitted again after a cell changed follows the change.
TEST(WorksheetTest, FittedColumnsFollowTheirLongestTextAsItChanges)
{
    Worksheet sheet;
    sheet.set_cell(1, 1, vb::Variant(std::string("ITEM")));
    sheet.set_cell(2, 1, vb::Variant(std::string("CENTRIFUGAL PUMP")));
    sheet.set_cell(1, 2, vb::Variant(12345.5));
    sheet.set_cell(3, 3, vb::Variant(std::string("Ünïcode")));
    for (int c = 1; c <= 4; ++c)
        sheet.autofit_column(c);
    EXPECT_EQ(sheet.column_width(1), 17.0);
    EXPECT_EQ(sheet.column_width(2), 8.0); // "12345.5"
    EXPECT_EQ(sheet.column_width(3), 8.0); // characters, not bytes
    EXPECT_EQ(sheet.column_width(4), Worksheet::kDefaultColumnWidth); // nothing in it

    sheet.set_cell(2, 1, vb::Variant(std::string("FAN")));
    sheet.set_cell(5, 4, vb::Variant(std::string("NEW COLUMN")));
    sheet.autofit_column(1);
    sheet.autofit_column(4);
    EXPECT_EQ(sheet.column_width(1), 5.0);
    EXPECT_EQ(sheet.column_width(4), 11.0);
}

// While it lives, a file may grow only to the given size: a write past it
// fails, as on a full disk, and the signal that would end the program is
// ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { std::min(bytes, m_saved.rlim_max), m_saved.rlim_max };
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved {};
    void (*m_handler)(int) = SIG_DFL;
};

std::string bytes_of(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> names_in(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The two ways a sheet holds its cells, with a fresh sheet of each: kept
// until saved, or written as set into a file of the folder.
struct Storage {
    const char* name;
    std::function<std::unique_ptr<Worksheet>(const std::filesystem::path& folder)> make;
};

const Storage kKept { "kept", [](const std::filesystem::path&) { return std::make_unique<Worksheet>(); } };
const Storage kWrittenAsSet { "written as set",
    [](const std::filesystem::path& folder) { return Worksheet::written_as_set(folder.string()); } };
const Storage kStorages[] = { kKept, kWrittenAsSet };

// A sheet of that storage, filled so, saved under `name` in the site's
// folder; its path.
std::string saved_sheet(const Storage& storage, const test_support::TemporarySite& site, const std::string& name,
    const std::function<void(Worksheet&)>& fill)
{
    const std::string path = (site.root() / name).string();
    const auto sheet = storage.make(site.root());
    fill(*sheet);
    sheet->save_as(path);
    return path;
}

// Fills a sheet of 300 rows: texts, numbers and an empty text in every third
// row, under a bold heading band.
void fill_pumps(Worksheet& sheet)
{
    sheet.set_bold("A1:C1", true);
    for (int row = 1; row <= 300; ++row) {
        sheet.set_text(row, 1, "PUMP-" + std::to_string(row));
        sheet.set_text(row, 2, "CENTRIFUGAL FEED PUMP " + std::to_string(row * 7919));
        sheet.set_number(row, 3, row * 12.5);
        if (row % 3 == 0)
            sheet.set_text(row, 4, ""); // saved by rewriting the packed file
    }
}

// Whichever write of a workbook fails (the disk fills at any point of the
// file, or of the library's own files while the rows are written), the path
// holds the old workbook whole, or nothing when there was none, no
// half-written file is left beside it, and none is held open.
TEST(WorksheetTest, AWorkbookCutShortAtAnyWriteLeavesTheOldFileOrNone)
{
    for (const Storage& storage : kStorages) {
        SCOPED_TRACE(storage.name);
        const test_support::TemporarySite site("workbook-fault");
        const std::filesystem::path folder = site.root();
        const std::string replaced = (folder / "replaced.xlsx").string();
        const std::string fresh = (folder / "fresh.xlsx").string();
        Worksheet old;
        old.set_text(1, 1, "old");
        old.save_as(replaced);
        const std::string old_bytes = bytes_of(replaced);

        int failures = 0;
        bool replaced_done = false;
        bool fresh_done = false;
        for (rlim_t limit = 0; !(replaced_done && fresh_done);
             limit += 256 * static_cast<rlim_t>(test_support::fault_stride())) {
            ASSERT_LT(limit, 1u << 24) << "the workbook never fitted";
            for (const std::string& path : { replaced, fresh }) {
                bool& done = path == replaced ? replaced_done : fresh_done;
                if (done)
                    continue;
                try {
                    const FileSizeLimit full_disk(limit);
                    const auto sheet = storage.make(folder);
                    fill_pumps(*sheet);
                    sheet->save_as(path);
                    done = true;
                } catch (const vb::Error& e) {
                    ++failures;
                    EXPECT_EQ(e.number(), 1004) << e.description();
                    if (path == replaced)
                        EXPECT_EQ(bytes_of(replaced), old_bytes) << "limit " << limit;
                    else
                        EXPECT_FALSE(std::filesystem::exists(fresh)) << "limit " << limit;
                }
                // Nothing the failed save made is held open: its space is free.
                ASSERT_EQ(keldor::testing::removed_files_held_in(folder.string()), std::vector<std::string> {})
                    << "limit " << limit;
                const std::vector<std::string> expected = fresh_done
                    ? std::vector<std::string> { "fresh.xlsx", "replaced.xlsx" }
                    : std::vector<std::string> { "replaced.xlsx" };
                ASSERT_EQ(names_in(folder), expected) << "limit " << limit;
            }
        }
        EXPECT_GT(failures, 10);
        for (const std::string& path : { replaced, fresh }) {
            const auto cells = saved_cells(path);
            ASSERT_EQ(cells.size(), 1000u);
            EXPECT_EQ(cells.back(), (std::pair<std::string, std::string>("D300", "")));
            EXPECT_EQ(cells[cells.size() - 2], (std::pair<std::string, std::string>("C300", "3750")));
        }
    }
}

// A sheet with an empty text in cells set each way the program sets one,
// beside a number, texts, a cell never written and a styled band nobody
// wrote (a whole row of it).
void fill_empty_texts(Worksheet& sheet)
{
    sheet.set_bold("A3:B3", true);
    sheet.set_cell(1, 1, vb::Variant("'"));
    sheet.set_number(1, 2, 42);
    sheet.set_text(1, 3, "PUMP");
    sheet.set_text(1, 5, "");
    sheet.set_cell(2, 1, vb::Variant(""));
    sheet.set_text(2, 2, "PUMP");
}

// An empty text is saved as a text cell holding nothing, not as a blank
// cell, whether texts are shared or written in the sheet; the other cells
// come out as before, a cell never written stays out of the file (D1), the
// styled band stays blank, and only the workbook is left in the folder.
TEST(WorksheetTest, EmptyTextsAreSavedAsTextCellsHoldingNothing)
{
    for (const Storage& storage : kStorages) {
        SCOPED_TRACE(storage.name);
        const test_support::TemporarySite site("empty-texts");
        const std::string path = saved_sheet(storage, site, "empty.xlsx", fill_empty_texts);
        const std::vector<SavedCell> expected { { "A1", "text", "" }, { "B1", "number", "42" },
            { "C1", "text", "PUMP" }, { "E1", "text", "" }, { "A2", "text", "" }, { "B2", "text", "PUMP" },
            { "A3", "blank", "" }, { "B3", "blank", "" } };
        EXPECT_EQ(saved_cells_by_kind(path), expected);
        const std::string sheet_xml = reports::testing::zip_member(path, "xl/worksheets/sheet1.xml");
        if (&storage == &kStorages[0])
            EXPECT_NE(shared_strings(path).find("<si><t></t></si>"), std::string::npos) << shared_strings(path);
        else
            EXPECT_NE(sheet_xml.find("<is><t></t></is>"), std::string::npos) << sheet_xml;
        for (const std::string& member : { shared_strings(path), sheet_xml })
            EXPECT_EQ(member.find(kEmptyTextStandIn.substr(0, 3)), std::string::npos);
        EXPECT_TRUE(WorkbookIsWhole(path));
        EXPECT_EQ(names_in(site.root()), std::vector<std::string> { "empty.xlsx" });
    }
}

// A text the program put in a sheet that happens to match the stand-in for
// empty texts, or is made of several, or holds one among other characters,
// keeps its text.
TEST(WorksheetTest, ATextLikeTheEmptyTextsStandInKeepsItsText)
{
    const std::string stand_in(kEmptyTextStandIn);
    const std::vector<std::string> texts { stand_in, "", stand_in + stand_in, stand_in + "x", " " + stand_in,
        stand_in + stand_in + stand_in };
    for (const Storage& storage : kStorages) {
        SCOPED_TRACE(storage.name);
        const test_support::TemporarySite site("stand-in");
        std::vector<SavedCell> expected;
        const std::string path = saved_sheet(storage, site, "stand-in.xlsx", [&](Worksheet& sheet) {
            for (std::size_t i = 0; i < texts.size(); ++i) {
                sheet.set_text(static_cast<int>(i) + 1, 1, texts[i]);
                expected.push_back({ "A" + std::to_string(i + 1), "text", texts[i] });
            }
        });
        EXPECT_EQ(saved_cells_by_kind(path), expected);
    }
}

// A reader of our own does not vouch for a file it shares ideas with: the
// rewritten workbook goes through Python's zip reader, which checks every
// member's checksum, and its XML parser.
TEST(WorksheetTest, AWorkbookWithEmptyTextsPassesAnotherReader)
{
    if (std::system("python3 -c '' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    for (const Storage& storage : kStorages) {
        SCOPED_TRACE(storage.name);
        const test_support::TemporarySite site("empty-texts-reader");
        const std::string path = saved_sheet(storage, site, "empty.xlsx", fill_pumps);
        const std::string check = "python3 -c '"
                                  "import sys, zipfile, xml.dom.minidom as dom\n"
                                  "z = zipfile.ZipFile(sys.argv[1])\n"
                                  "assert z.testzip() is None\n"
                                  "[dom.parseString(z.read(n)) for n in z.namelist()]\n"
                                  "' "
            + path;
        EXPECT_EQ(std::system(check.c_str()), 0);
    }
}

// The emptying takes one stand-in off every text made only of stand-ins,
// and nothing else, wherever the pieces it is fed are cut.
TEST(WorksheetTest, TheStandInsAreEmptiedWhereverThePiecesAreCut)
{
    const std::string s(kEmptyTextStandIn);
    struct Case {
        std::string xml;
        std::string emptied;
        long count;
    };
    const Case cases[] = {
        { "<c><is><t>" + s + "</t></is></c>", "<c><is><t></t></is></c>", 1 },
        { "<t>" + s + s + "</t><t>" + s + "</t>", "<t>" + s + "</t><t></t>", 2 },
        { "<t>" + s + "x</t><t>x" + s + "</t>", "<t>" + s + "x</t><t>x" + s + "</t>", 0 },
        { "<t xml:space=\"preserve\"> " + s + "</t><t></t><t>PUMP</t>",
            "<t xml:space=\"preserve\"> " + s + "</t><t></t><t>PUMP</t>", 0 },
        { "<si><t>" + s + "</t></si><si><t>" + s.substr(0, 3) + "</t></si>",
            "<si><t></t></si><si><t>" + s.substr(0, 3) + "</t></si>", 1 },
        { "ends in <t>" + s, "ends in <t>" + s, 0 },
    };
    for (const Case& c : cases)
        for (std::size_t cut = 0; cut <= c.xml.size(); ++cut) {
            std::string out;
            StandInEmptier emptier([&](std::string_view piece) { out += piece; });
            emptier.feed(std::string_view(c.xml).substr(0, cut));
            emptier.feed(std::string_view(c.xml).substr(cut));
            emptier.finish();
            EXPECT_EQ(out, c.emptied) << "cut at " << cut;
            EXPECT_EQ(emptier.emptied(), c.count) << "cut at " << cut;
        }
}

// The copy of the library's file fails, and says so, for a file that is no
// workbook, one cut short, and one it cannot write whole.
TEST(WorksheetTest, CopyingAWorkbookFailsWhereItCannotBeDone)
{
    const test_support::TemporarySite site("copy-failures");
    const std::string out = (site.root() / "out.xlsx").string();
    std::ofstream(out) << "";
    const std::string not_a_zip = (site.root() / "not-a-zip.xlsx").string();
    std::ofstream(not_a_zip) << "PK but no directory";
    const auto ignore = [](double) {};
    EXPECT_FALSE(CopyWorkbook(not_a_zip, out, "", ignore));
    EXPECT_FALSE(CopyWorkbook((site.root() / "missing.xlsx").string(), out, "", ignore));

    Worksheet sheet; // no empty text: the file is the library's own
    for (int row = 1; row <= 300; ++row)
        sheet.set_text(row, 1, "CENTRIFUGAL FEED PUMP " + std::to_string(row * 7919));
    const std::string whole = (site.root() / "whole.xlsx").string();
    sheet.save_as(whole);
    const std::string bytes = bytes_of(whole);
    std::vector<double> shares;
    ASSERT_TRUE(CopyWorkbook(whole, out, "", [&](double share) { shares.push_back(share); }));
    EXPECT_EQ(bytes_of(out), bytes); // nothing to empty: copied as it was
    ASSERT_FALSE(shares.empty());
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_LE(shares.back(), 1.0);

    // A member's packed bytes cut short, the directory kept.
    const auto directory = zip::read_directory(bytes);
    ASSERT_TRUE(directory);
    const zip::Member* member = zip::find_member(*directory, "xl/worksheets/sheet1.xml");
    ASSERT_NE(member, nullptr);
    std::string damaged = bytes;
    std::fill_n(damaged.begin() + static_cast<long>(member->data + member->packed_size / 2), 16, '\0');
    const std::string cut = (site.root() / "damaged.xlsx").string();
    std::ofstream(cut, std::ios::binary) << damaged;
    EXPECT_FALSE(CopyWorkbook(cut, out, "", ignore));
    EXPECT_FALSE(CopyWorkbook(cut, out, "xl/worksheets/sheet1.xml", ignore));
    {
        const FileSizeLimit limit(100);
        EXPECT_FALSE(CopyWorkbook(whole, out, "", ignore));
    }
}

// The cells of a saved sheet with the look each one has, and the column
// widths.
std::vector<std::string> cells_and_looks(const std::string& path)
{
    const std::string sheet = reports::testing::zip_member(path, "xl/worksheets/sheet1.xml");
    std::vector<std::string> found;
    for (const SavedCell& cell : saved_cells_by_kind(path)) {
        const CellXmlLook look { sheet, cell.ref };
        found.push_back(cell.ref + " " + cell.kind + " \"" + cell.shown + "\" " + look.style);
    }
    const auto cols = sheet.find("<cols>");
    found.push_back(cols == std::string::npos ? "" : sheet.substr(cols, sheet.find("</cols>") - cols));
    return found;
}

// A sheet written as set saves the same cells, looks and widths as one
// kept until saved, with the same styles; it takes its rows in order and
// its looks first, and keeps no cell.
TEST(WorksheetTest, ASheetWrittenAsSetSavesWhatAKeptSheetSaves)
{
    const test_support::TemporarySite site("written-as-set");
    const auto fill = [](Worksheet& sheet) {
        sheet.auto_format("a1", "D3", 0);
        sheet.set_bold("A1:F1", true);
        sheet.set_interior_color("A1:F2", 130 + 256 * 78 + 65536 * 252);
        sheet.set_text(1, 1, "ID");
        sheet.set_text(1, 3, "NAME");
        sheet.set_cell(2, 2, vb::Variant("1,200"));
        sheet.set_text(2, 1, "");
        sheet.set_text(4, 3, "CENTRIFUGAL PUMP");
        sheet.set_number(5, 1, 2.5);
        for (int c = 1; c <= 4; ++c)
            sheet.autofit_column(c);
    };
    Worksheet kept;
    fill(kept);
    const std::string kept_path = (site.root() / "kept.xlsx").string();
    kept.save_as(kept_path);
    const auto streamed = Worksheet::written_as_set(site.root().string());
    fill(*streamed);
    EXPECT_EQ(streamed->cell(1, 1), nullptr);
    EXPECT_EQ(streamed->last_row(), 5);
    EXPECT_EQ(streamed->last_col(), 3);
    EXPECT_EQ(streamed->column_width(3), 17.0);
    const auto raises_1004 = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const vb::Error& e) {
            return e.number() == 1004;
        }
        return false;
    };
    EXPECT_TRUE(raises_1004([&] { streamed->set_text(4, 1, "late"); }));
    EXPECT_TRUE(raises_1004([&] { streamed->set_bold("A5:B5", true); }));
    EXPECT_TRUE(raises_1004([&] { streamed->auto_format("a1", "B2", 0); }));
    const std::string streamed_path = (site.root() / "streamed.xlsx").string();
    streamed->save_as(streamed_path);
    EXPECT_TRUE(raises_1004([&] { streamed->set_text(9, 1, "after the save"); }));

    const auto kept_cells = cells_and_looks(kept_path);
    EXPECT_EQ(cells_and_looks(streamed_path), kept_cells);
    EXPECT_EQ(kept_cells.size(), 15u); // 12 in A1:F2, 2 more written, and the widths
    EXPECT_EQ(reports::testing::zip_member(streamed_path, "xl/styles.xml"),
        reports::testing::zip_member(kept_path, "xl/styles.xml"));
}

// The numbers of the file itself (its values, column widths and margins)
// are written with a point whatever the user's region: the format has no
// other, and a spreadsheet would read "12,7" as no number at all. Both
// ways of keeping the cells, and the closing the written-as-set sheet does
// on a thread of its own.
TEST(WorksheetTest, AWorkbookWrittenInADecimalCommaRegionKeepsItsNumbers)
{
    const test_support::TemporarySite site("region-numbers");
    for (const char* name : { "de_DE.UTF-8", "fr_FR.UTF-8", "nl_NL.UTF-8", "en_US.UTF-8" }) {
        keldor::testing::RealRegion region(name);
        ASSERT_TRUE(region.entered()) << region.why();
        for (const bool as_set : { false, true }) {
            SCOPED_TRACE(std::string(name) + (as_set ? ", written as set" : ", kept"));
            std::unique_ptr<Worksheet> sheet = as_set ? Worksheet::written_as_set(site.root().string())
                                                      : std::make_unique<Worksheet>();
            sheet->set_text(1, 1, "PRICE");
            sheet->set_number(2, 1, 1234.56);
            sheet->set_cell(3, 1, vb::Variant("0.5"));
            sheet->set_cell(4, 1, vb::Variant("1,500.25"));
            sheet->autofit_column(1);
            const std::string path = (site.root() / (std::string(name) + (as_set ? "-set" : "-kept") + ".xlsx")).string();
            sheet->save_as(path);
            EXPECT_EQ(saved_cells_by_kind(path),
                (std::vector<SavedCell> { { "A1", "text", "PRICE" }, { "A2", "number", "1234.56" },
                    { "A3", "number", "0.5" }, { "A4", "number", "1500.25" } }));
            const std::string xml = reports::testing::zip_member(path, "xl/worksheets/sheet1.xml");
            const keldor::testing::SheetFileNumbers numbers = keldor::testing::sheet_file_numbers(xml);
            EXPECT_EQ(numbers.not_plain, std::vector<std::string> {});
            EXPECT_GE(numbers.count, 7); // the width and the six margins at least
        }
    }
}

// Copies of the program saving workbooks of one title in the same second,
// beside one of that name saved earlier, each keep their own: none replaces
// another, and each later one takes the next free number.
TEST(WorksheetTest, SavesRacingForOneNameEachKeepTheirWorkbook)
{
    const test_support::TemporarySite site("racing-names");
    const std::time_t at = std::time(nullptr);
    const std::filesystem::path earlier = site.root() / WorkbookFileName("Pumps", at);
    std::ofstream(earlier) << "earlier";
    constexpr int kCopies = 6;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<Worksheet>> sheets;
        for (int copy = 0; copy < kCopies; ++copy) {
            sheets.push_back(copy % 2 ? Worksheet::written_as_set(site.root().string()) : std::make_unique<Worksheet>());
            for (int row = 1; row <= 200; ++row)
                sheets.back()->set_text(row, 1, "copy " + std::to_string(round) + "." + std::to_string(copy));
        }
        std::vector<std::string> saved(kCopies);
        std::atomic<int> ready = 0;
        std::vector<std::thread> threads;
        for (int copy = 0; copy < kCopies; ++copy)
            threads.emplace_back([&, copy] {
                ++ready;
                while (ready < kCopies) { }
                try {
                    saved[static_cast<std::size_t>(copy)]
                        = sheets[static_cast<std::size_t>(copy)]->save_as_new(site.root().string(), "Pumps", at);
                } catch (const vb::Error& e) {
                    saved[static_cast<std::size_t>(copy)] = "failed: " + e.description();
                }
            });
        for (auto& thread : threads)
            thread.join();
        sheets.clear();
        for (const std::string& path : saved)
            ASSERT_FALSE(path.starts_with("failed")) << path;

        EXPECT_EQ(bytes_of(earlier.string()), "earlier");
        for (int copy = 0; copy < kCopies; ++copy) {
            const auto cells = saved_cells(saved[static_cast<std::size_t>(copy)]);
            ASSERT_EQ(cells.size(), 200u);
            EXPECT_EQ(cells.front().second, "copy " + std::to_string(round) + "." + std::to_string(copy));
        }
        std::vector<std::string> expected { earlier.filename().string() };
        for (int copy = 2; copy <= (round + 1) * kCopies + 1; ++copy)
            expected.push_back(WorkbookFileName("Pumps", at, copy));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names_in(site.root()), expected);
    }
}

}
}
