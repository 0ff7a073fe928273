#include "platform/xlsx/Excel.h"

#include <gtest/gtest.h>

namespace xlsx {
namespace {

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
