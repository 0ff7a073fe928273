#include "platform/xlsx/Excel.h"
#include "platform/vb/Error.h"
#include "reports/ZipRead.h"
#include "support/FaultPositions.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <utility>
#include <vector>

namespace xlsx {
namespace {

// The cells of a saved sheet in the order the file lists them, each as its
// reference and what it shows: a number as written, a text looked up in the
// shared strings.
std::vector<std::pair<std::string, std::string>> saved_cells(const std::string& path)
{
    const std::string sheet = reports::testing::zip_member(path, "xl/worksheets/sheet1.xml");
    const std::string strings = reports::testing::zip_member(path, "xl/sharedStrings.xml");
    std::vector<std::string> texts;
    for (auto at = strings.find("<t>"); at != std::string::npos; at = strings.find("<t>", at)) {
        at += 3;
        texts.push_back(strings.substr(at, strings.find("</t>", at) - at));
    }
    std::vector<std::pair<std::string, std::string>> cells;
    for (auto at = sheet.find("<c r=\""); at != std::string::npos; at = sheet.find("<c r=\"", at)) {
        at += 6;
        const std::string ref = sheet.substr(at, sheet.find('"', at) - at);
        const auto tag_end = sheet.find('>', at);
        const bool text = sheet.substr(at, tag_end - at).find("t=\"s\"") != std::string::npos;
        std::string shown;
        if (sheet[tag_end - 1] != '/') {
            const auto v = sheet.find("<v>", tag_end) + 3;
            shown = sheet.substr(v, sheet.find("</v>", v) - v);
            if (text)
                shown = texts.at(std::stoul(shown));
        }
        cells.emplace_back(ref, shown);
    }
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
    // The blank D2 carries no look, so the file leaves it out.
    const std::vector<std::pair<std::string, std::string>> expected { { "A1", "first" }, { "B1", "1200" },
        { "C1", "replaced" }, { "A2", "2.5" }, { "B2", "12" }, { "A3", "007" }, { "B3", "final" } };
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
        ASSERT_EQ(cells.size(), 900u);
        EXPECT_EQ(cells.back(), (std::pair<std::string, std::string>("C300", "3750")));
    }
    std::filesystem::remove_all(folder);
}

}
}
