#include "platform/xlsx/Excel.h"
#include "platform/vb/Error.h"
#include "reports/ZipRead.h"

#include <gtest/gtest.h>

#include <filesystem>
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

}
}
