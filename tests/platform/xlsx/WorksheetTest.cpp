#include "platform/xlsx/Excel.h"
#include "platform/vb/Error.h"
#include "platform/xlsx/EmptyTexts.h"
#include "platform/xlsx/WorkbookCheck.h"
#include "reports/ZipRead.h"
#include "support/FaultPositions.h"
#include "support/TemporarySite.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <unistd.h>
#include <utility>
#include <vector>

namespace xlsx {
namespace {

// A cell as the saved sheet holds it: a shared-string text, a number, or a
// blank that holds no value (a styled cell).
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

// The cells of a saved sheet in the order the file lists them, each as its
// reference, its kind and what it shows: a number as written, a text looked
// up in the shared strings.
std::vector<SavedCell> saved_cells_by_kind(const std::string& path)
{
    const std::string sheet = reports::testing::zip_member(path, "xl/worksheets/sheet1.xml");
    const std::string strings = reports::testing::zip_member(path, "xl/sharedStrings.xml");
    std::vector<std::string> texts;
    for (auto at = strings.find("<t>"); at != std::string::npos; at = strings.find("<t>", at)) {
        at += 3;
        texts.push_back(strings.substr(at, strings.find("</t>", at) - at));
    }
    std::vector<SavedCell> cells;
    for (auto at = sheet.find("<c r=\""); at != std::string::npos; at = sheet.find("<c r=\"", at)) {
        at += 6;
        SavedCell cell { sheet.substr(at, sheet.find('"', at) - at), "blank", "" };
        const auto tag_end = sheet.find('>', at);
        const bool text = sheet.substr(at, tag_end - at).find("t=\"s\"") != std::string::npos;
        if (sheet[tag_end - 1] != '/') {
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

// Whichever write of a workbook fails (the disk fills at any point of the
// file), the path holds the old workbook whole, or nothing when there was
// none, and no half-written file is left beside it.
TEST(WorksheetTest, AWorkbookCutShortAtAnyWriteLeavesTheOldFileOrNone)
{
    Worksheet sheet;
    for (int row = 1; row <= 300; ++row) {
        sheet.set_text(row, 1, "PUMP-" + std::to_string(row));
        sheet.set_text(row, 2, "CENTRIFUGAL FEED PUMP " + std::to_string(row * 7919));
        sheet.set_number(row, 3, row * 12.5);
        if (row % 3 == 0)
            sheet.set_text(row, 4, ""); // saved by rewriting the packed file
    }
    sheet.set_bold("A1:C1", true);
    const auto folder = std::filesystem::temp_directory_path() / ("workbook-fault-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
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
                sheet.save_as(path);
                done = true;
            } catch (const vb::Error& e) {
                ++failures;
                EXPECT_EQ(e.number(), 1004) << e.description();
                if (path == replaced)
                    EXPECT_EQ(bytes_of(replaced), old_bytes) << "limit " << limit;
                else
                    EXPECT_FALSE(std::filesystem::exists(fresh)) << "limit " << limit;
            }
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
    std::filesystem::remove_all(folder);
}

// A sheet with an empty text in cells set each way the program sets one,
// beside a number, texts, a cell never written and a styled band nobody
// wrote.
Worksheet sheet_with_empty_texts()
{
    Worksheet sheet;
    sheet.set_cell(1, 1, vb::Variant("'"));
    sheet.set_number(1, 2, 42);
    sheet.set_text(1, 3, "PUMP");
    sheet.set_text(1, 5, "");
    sheet.set_cell(2, 1, vb::Variant(""));
    sheet.set_text(2, 2, "PUMP");
    sheet.set_bold("A3:B3", true);
    return sheet;
}

// An empty text is saved as a text cell whose shared string holds nothing,
// not as a blank cell; the other cells come out as before, a cell never
// written stays out of the file (D1), and the styled band stays blank.
TEST(WorksheetTest, EmptyTextsAreSavedAsTextCellsHoldingNothing)
{
    const test_support::TemporarySite site("empty-texts");
    const std::string path = (site.root() / "empty.xlsx").string();
    sheet_with_empty_texts().save_as(path);

    const std::vector<SavedCell> expected { { "A1", "text", "" }, { "B1", "number", "42" }, { "C1", "text", "PUMP" },
        { "E1", "text", "" }, { "A2", "text", "" }, { "B2", "text", "PUMP" }, { "A3", "blank", "" },
        { "B3", "blank", "" } };
    EXPECT_EQ(saved_cells_by_kind(path), expected);
    const std::string strings = reports::testing::zip_member(path, "xl/sharedStrings.xml");
    EXPECT_NE(strings.find("<si><t></t></si>"), std::string::npos) << strings;
    for (const char* member : { "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml" })
        EXPECT_EQ(reports::testing::zip_member(path, member).find(kEmptyTextStandIn.substr(0, 3)), std::string::npos)
            << member;
    EXPECT_TRUE(WorkbookIsWhole(path));
    EXPECT_EQ(std::filesystem::directory_iterator(site.root())->path().filename(), "empty.xlsx");
}

// A text the program put in a sheet that happens to match the stand-in for
// empty texts, or the next one, keeps its text.
TEST(WorksheetTest, ATextLikeTheEmptyTextsStandInKeepsItsText)
{
    const std::string stand_in(kEmptyTextStandIn);
    Worksheet sheet;
    sheet.set_text(1, 1, stand_in);
    sheet.set_text(1, 2, "");
    sheet.set_text(2, 1, stand_in + stand_in);
    const test_support::TemporarySite site("stand-in");
    const std::string path = (site.root() / "stand-in.xlsx").string();
    sheet.save_as(path);

    const std::vector<SavedCell> expected { { "A1", "text", stand_in }, { "B1", "text", "" },
        { "A2", "text", stand_in + stand_in } };
    EXPECT_EQ(saved_cells_by_kind(path), expected);
}

// A reader of our own does not vouch for a file it shares ideas with: the
// rewritten workbook goes through Python's zip reader, which checks every
// member's checksum, and its XML parser.
TEST(WorksheetTest, AWorkbookWithEmptyTextsPassesAnotherReader)
{
    if (std::system("python3 -c '' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    const test_support::TemporarySite site("empty-texts-reader");
    const std::string path = (site.root() / "empty.xlsx").string();
    sheet_with_empty_texts().save_as(path);
    const std::string check = "python3 -c '"
                              "import sys, zipfile, xml.dom.minidom as dom\n"
                              "z = zipfile.ZipFile(sys.argv[1])\n"
                              "assert z.testzip() is None\n"
                              "[dom.parseString(z.read(n)) for n in z.namelist()]\n"
                              "' "
        + path;
    EXPECT_EQ(std::system(check.c_str()), 0);
}

// The rewrite of a saved workbook fails, and says so, for a file that is
// no workbook, one without the stand-in, and one it cannot write whole.
TEST(WorksheetTest, EmptyingTheStandInFailsWhereItCannotBeDone)
{
    const test_support::TemporarySite site("stand-in-failures");
    const std::string not_a_zip = (site.root() / "not-a-zip.xlsx").string();
    std::ofstream(not_a_zip) << "PK but no directory";
    EXPECT_FALSE(EmptyStandInText(not_a_zip, kEmptyTextStandIn));

    Worksheet plain;
    plain.set_text(1, 1, "PUMP");
    const std::string no_stand_in = (site.root() / "plain.xlsx").string();
    plain.save_as(no_stand_in);
    const std::string plain_bytes = bytes_of(no_stand_in);
    EXPECT_FALSE(EmptyStandInText(no_stand_in, kEmptyTextStandIn));
    EXPECT_EQ(bytes_of(no_stand_in), plain_bytes);

    // What the library writes for a sheet holding the stand-in: only the
    // string that is exactly the stand-in is emptied.
    Worksheet with_stand_in;
    with_stand_in.set_text(1, 1, std::string(kEmptyTextStandIn) + "x");
    with_stand_in.set_text(2, 1, std::string(kEmptyTextStandIn));
    const std::string rewritten = (site.root() / "rewritten.xlsx").string();
    const std::string full_disk = (site.root() / "full.xlsx").string();
    with_stand_in.save_as(rewritten);
    std::filesystem::copy_file(rewritten, full_disk);
    {
        const FileSizeLimit limit(100);
        EXPECT_FALSE(EmptyStandInText(full_disk, kEmptyTextStandIn));
    }
    ASSERT_TRUE(EmptyStandInText(rewritten, kEmptyTextStandIn));
    const std::vector<SavedCell> expected { { "A1", "text", std::string(kEmptyTextStandIn) + "x" },
        { "A2", "text", "" } };
    EXPECT_EQ(saved_cells_by_kind(rewritten), expected);
}

}
}
