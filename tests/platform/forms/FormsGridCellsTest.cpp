#include "SampleWindow.h"

#include "platform/forms/CellTexts.h"
#include "platform/forms/ScriptedDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sample;

namespace {

// Rows like those of the item listing with financials: identifiers, long
// descriptions, codes, dates, amounts, empty cells, some with a comma.
std::string report_text(int row, int field)
{
    const std::string n = std::to_string(row);
    switch (field % 8) {
    case 0:
        return "EQ" + std::string(6 - std::min<std::size_t>(6, n.size()), '0') + n;
    case 1:
        return "ITEM " + n + " OF THE LARGE SITE";
    case 2:
        return "MODEL " + std::to_string(row % 500);
    case 3:
        return "";
    case 4:
        return "07/" + std::to_string(10 + row % 18) + "/2019";
    case 5:
        return std::to_string(100 + row % 90000) + ".00 USD";
    case 6:
        return row % 3 ? "BUILDING 07" : "";
    default:
        return "ROOM " + std::to_string(row % 400) + ", EAST WING";
    }
}

// Hands out `records` rows of `fields` fields, as a large report does.
struct LargeReport : forms::RowSource {
    int records;
    int fields;
    LargeReport(int r, int f) : records(r), fields(f) { }
    void read(forms::RowSink& sink) override
    {
        std::vector<std::string> names;
        for (int f = 0; f < fields; ++f)
            names.push_back("FIELD " + std::to_string(f));
        sink.take_fields(names);
        std::vector<vb::Variant> values(static_cast<std::size_t>(fields));
        for (int r = 0; r < records; ++r) {
            for (int f = 0; f < fields; ++f)
                values[static_cast<std::size_t>(f)] = vb::Variant(report_text(r, f));
            sink.take_row(values);
        }
    }
};

// The bytes of the grid as the CSV export writes it: columns after the
// fixed one, each value and a comma, quoted when it holds a comma or an
// apostrophe, every line ending in CR LF.
std::size_t csv_bytes(const forms::FlexGrid& grid)
{
    std::size_t bytes = 0;
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 1; c < grid.cols(); ++c) {
            const std::string text = grid.text_matrix(r, c);
            bytes += text.size() + 1;
            if (text.find_first_of(",'") != std::string::npos)
                bytes += 2;
        }
        bytes += 2;
    }
    return bytes;
}

struct FormsGridCellsTest : ::testing::Test {
    forms::ScopedScriptedDriver driver;
    frmSample& form = forms::instance<frmSample>();

    ~FormsGridCellsTest() override { forms::set_row_source_opener(nullptr); }

    void bind_large_report(int records, int fields)
    {
        forms::set_row_source_opener([records, fields](const forms::RowSourceRequest&) {
            return std::make_unique<LargeReport>(records, fields);
        });
    }
};

}

TEST(FormsCellTexts, EachCellKeepsItsOwnTextThroughOverwritesAndNewShapes)
{
    forms::CellTexts cells;
    cells.reshape(3, 4);
    EXPECT_EQ(cells.at(2, 3), "");
    cells.set(0, 0, "PUMP STATION 7");
    cells.set(0, 1, "EQ-1");
    cells.set(2, 3, "last");

    struct Case {
        const char* name;
        int row, col;
        std::string text;
    };
    const std::vector<Case> overwrites = {
        { "longer text", 0, 1, "EQ-1 REPLACED BY A LONGER IDENTIFIER" },
        { "shorter text", 0, 0, "PUMP" },
        { "emptied", 2, 3, "" },
        { "another cell's text", 1, 2, std::string(cells.at(0, 1)) },
    };
    for (const Case& c : overwrites) {
        SCOPED_TRACE(c.name);
        cells.set(c.row, c.col, c.text);
        EXPECT_EQ(cells.at(c.row, c.col), c.text);
    }
    EXPECT_EQ(cells.at(0, 0), "PUMP"); // no other cell moved
    EXPECT_EQ(cells.at(0, 1), "EQ-1 REPLACED BY A LONGER IDENTIFIER");

    // A cell set from its own text, or from another cell's, while the text
    // block has to grow for it.
    cells.set(1, 0, cells.at(0, 1));
    EXPECT_EQ(cells.at(1, 0), "EQ-1 REPLACED BY A LONGER IDENTIFIER");

    cells.reshape(5, 4); // rows added at the end
    EXPECT_EQ(cells.at(1, 2), "EQ-1");
    EXPECT_EQ(cells.at(4, 3), "");
    cells.reshape(2, 2); // fewer columns: the cells both shapes share stay
    EXPECT_EQ(cells.at(0, 0), "PUMP");
    EXPECT_EQ(cells.at(1, 0), "EQ-1 REPLACED BY A LONGER IDENTIFIER");
    cells.reshape(3, 5);
    EXPECT_EQ(cells.at(0, 1), "EQ-1 REPLACED BY A LONGER IDENTIFIER");
    EXPECT_EQ(cells.at(1, 2), ""); // was cut off
    EXPECT_EQ(cells.unused_text_bytes(), 4u + 14 + 4); // "EQ-1" cut off, "PUMP STATION 7" and "last" replaced
    EXPECT_EQ(cells.at(2, 4), "");

    cells.clear();
    EXPECT_EQ(cells.rows(), 3);
    EXPECT_EQ(cells.at(0, 0), "");
    EXPECT_EQ(cells.unused_text_bytes(), 0u);
    cells.release();
    EXPECT_EQ(cells.storage_bytes(), 0u);
}

TEST(FormsCellTexts, TextsOverwrittenAgainAndAgainDoNotPileUp)
{
    forms::CellTexts cells;
    cells.reshape(2, 2);
    cells.set(1, 1, "kept");
    // Each longer text is written after the others; the ones it replaced
    // must not stay in memory for good.
    for (int round = 0; round < 20000; ++round)
        cells.set(0, 0, std::string(1000 + round % 2, static_cast<char>('a' + round % 26)));
    EXPECT_EQ(cells.at(0, 0), std::string(1001, static_cast<char>('a' + 19999 % 26)));
    EXPECT_EQ(cells.at(1, 1), "kept");
    EXPECT_LT(cells.storage_bytes(), 4u << 20); // 20 MB were written
    cells.shrink_to_fit();
    EXPECT_LT(cells.storage_bytes(), 2000u);
}

TEST_F(FormsGridCellsTest, AGridOfALargeReportHoldsItsCellsInAtMostThreeTimesItsCsvText)
{
    bind_large_report(100000, 27);
    form.Data1.refresh();
    forms::FlexGrid& g = form.Grid1;
    ASSERT_EQ(g.rows(), 100001);
    ASSERT_EQ(g.cols(), 28);
    EXPECT_EQ(g.text_matrix(100000, 2), "ITEM 99999 OF THE LARGE SITE");
    EXPECT_EQ(g.text_matrix(0, 1), "FIELD 0");
    const std::size_t csv = csv_bytes(g);
    EXPECT_LE(g.cell_storage_bytes(), 3 * csv) << "CSV text: " << csv << " bytes";
}

TEST_F(FormsGridCellsTest, AGridWhoseWindowUnloadsLetsGoOfItsCells)
{
    bind_large_report(20000, 12);
    form.show();
    form.Data1.refresh();
    forms::FlexGrid& g = form.Grid1;
    g.set_col_width(3, 2500);
    const std::size_t filled = g.cell_storage_bytes();
    ASSERT_GT(filled, 500000u);

    // The window is kept until no handler of it can run any more (a modal
    // opener can keep it for long), but its cells go with the unload.
    form.unload();
    EXPECT_LT(g.cell_storage_bytes(), filled / 1000);
    EXPECT_EQ(g.rows(), 2); // as a fresh grid
    EXPECT_EQ(g.cols(), 2);
    EXPECT_EQ(g.text_matrix(1, 1), "");

    auto& again = forms::instance<frmSample>();
    EXPECT_EQ(again.Grid1.rows(), 2);
    again.Data1.refresh();
    EXPECT_EQ(again.Grid1.rows(), 20001);
}
