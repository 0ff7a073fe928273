#include "support/ErrorOf.h"
#include "SampleWindow.h"

#include "platform/forms/ScriptedDriver.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace sample;
using forms::ScopedScriptedDriver;

namespace {

// A record source that answers from memory, and fails on SQL it calls bad.
struct MemorySource : forms::RowSource {
    std::vector<std::string> fields;
    std::vector<std::vector<vb::Variant>> records;
    void read(forms::RowSink& sink) override
    {
        sink.take_fields(fields);
        for (const auto& record : records)
            sink.take_row(record);
    }
};

struct FormsGridTest : ::testing::Test {
    ScopedScriptedDriver driver;
    frmSample& form = forms::instance<frmSample>();
    std::vector<forms::RowSourceRequest> requests;
    int open_sources = 0;
    int most_open = 0; // at one time

    FormsGridTest()
    {
        forms::set_row_source_opener([this](const forms::RowSourceRequest& request) -> std::unique_ptr<forms::RowSource> {
            requests.push_back(request);
            if (request.record_source.find("FROMM") != std::string::npos)
                vb::raise(3131, "Syntax error in FROM clause.", "DAO.Database");
            struct Counted : MemorySource {
                int& open;
                Counted(int& o, int& most) : open(o) { most = std::max(most, ++open); }
                ~Counted() override { --open; }
            };
            auto source = std::make_unique<Counted>(open_sources, most_open);
            source->fields = { "EQUIPMENT ID", "PRICE", "RETIRED" };
            source->records = { { "PUMP-7", 1200.5, vb::Variant::null() }, { "VALVE-1", 80, "01/02/2020" } };
            return source;
        });
    }
    ~FormsGridTest() override { forms::set_row_source_opener(nullptr); }
};

}

TEST_F(FormsGridTest, PlainGridHoldsCellsAndACurrentCell)
{
    forms::FlexGrid& g = form.Grid1;
    g.set_cols(3);
    g.set_rows(1);
    g.set_col_width(0, 1000);
    g.set_text_matrix(0, 0, "Action");
    g.set_text_matrix(0, 2, "Priority");
    g.set_rows(3);
    EXPECT_EQ(g.text_matrix(0, 2), "Priority"); // growing keeps the cells
    EXPECT_EQ(g.text_matrix(2, 2), "");
    EXPECT_EQ(g.col_width(0), 1000);
    EXPECT_EQ(g.col_width(1), forms::FlexGrid::kDefaultColWidth);

    g.set_row(2);
    g.set_col(1);
    g.set_text("ADD");
    EXPECT_EQ(g.text_matrix(2, 1), "ADD");
    g.clear();
    EXPECT_EQ(g.text_matrix(0, 0), "");
    EXPECT_EQ(g.rows(), 3);

    struct Case {
        const char* name;
        std::function<void()> statement;
        long error;
    };
    const std::vector<Case> cases = {
        { "row past the end", [&] { (void)g.text_matrix(3, 0); }, forms::kInvalidRowValue },
        { "column past the end", [&] { g.set_text_matrix(0, 3, "x"); }, forms::kInvalidColValue },
        { "current row below 0", [&] { g.set_row(-1); }, forms::kInvalidRowValue },
        { "a column width of a missing column", [&] { g.set_col_width(20, 2500); }, forms::kInvalidColValue },
        { "fewer rows than fixed rows", [&] { g.set_rows(0); }, 380 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(error_of(c.statement), c.error);
    }
}

TEST_F(FormsGridTest, FixedCellsAndDataCellsHaveTheirOwnColours)
{
    forms::FlexGrid& g = form.Grid1;
    g.set_back_color(forms::kWhite);
    g.set_fore_color(forms::rgb(0, 0, 128));
    g.set_back_color_fixed(forms::rgb(192, 192, 192));
    g.set_fore_color_fixed(forms::kBlack);
    EXPECT_EQ(g.cell_back_color_at(0, 1), forms::rgb(192, 192, 192));
    EXPECT_EQ(g.cell_back_color_at(1, 0), forms::rgb(192, 192, 192));
    EXPECT_EQ(g.cell_back_color_at(1, 1), forms::kWhite);
    EXPECT_EQ(g.cell_fore_color_at(1, 1), forms::rgb(0, 0, 128));
    g.set_row(1);
    g.set_col(1);
    g.set_cell_back_color(forms::rgb(255, 0, 0));
    EXPECT_EQ(g.cell_back_color_at(1, 1), forms::rgb(255, 0, 0));
    EXPECT_EQ(g.cell_back_color(), forms::rgb(255, 0, 0));
}

TEST_F(FormsGridTest, CellAlignmentsAndLooksBelongToTheirCells)
{
    forms::FlexGrid& g = form.Grid1;
    g.set_rows(4);
    g.set_cols(3);
    EXPECT_EQ(g.cell_alignment_at(2, 2), forms::flexAlignGeneral);
    g.set_row(1);
    g.set_col(1);
    g.set_cell_alignment(forms::flexAlignCenterCenter);
    EXPECT_EQ(g.cell_alignment(), forms::flexAlignCenterCenter);
    // Setting another cell's look leaves the current cell where it is.
    g.set_cell_alignment_at(3, 2, forms::flexAlignRightBottom);
    g.set_cell_colors_at(3, 0, forms::rgb(140, 140, 140), forms::kWhite);
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), 1);
    EXPECT_EQ(g.cell_alignment_at(3, 2), forms::flexAlignRightBottom);
    EXPECT_EQ(g.cell_back_color_at(3, 0), forms::rgb(140, 140, 140));
    EXPECT_EQ(g.cell_fore_color_at(3, 0), forms::kWhite);
    EXPECT_THROW(g.set_cell_alignment(10), vb::Error);
    EXPECT_THROW(g.set_cell_alignment_at(4, 0, 1), vb::Error);
    // Cells cut off by a smaller grid forget their looks.
    g.set_rows(3);
    g.set_rows(4);
    EXPECT_EQ(g.cell_alignment_at(3, 2), forms::flexAlignGeneral);
}

TEST_F(FormsGridTest, DataControlFillsItsGridWithHeadingsAnEmptyFixedColumnAndRecords)
{
    form.Data1.set_database_name("/data/gEInfo.mdb");
    form.Data1.set_record_source("SELECT e_ID AS [EQUIPMENT ID], Price, Retired FROM Equip");
    form.Data1.refresh();

    forms::FlexGrid& g = form.Grid1;
    EXPECT_EQ(requests.back().database_name, "/data/gEInfo.mdb");
    EXPECT_EQ(g.rows(), 3); // the heading row and two records
    EXPECT_EQ(g.cols(), 4); // the empty fixed column and three fields
    EXPECT_EQ(g.text_matrix(0, 0), "");
    EXPECT_EQ(g.text_matrix(0, 1), "EQUIPMENT ID");
    EXPECT_EQ(g.text_matrix(1, 1), "PUMP-7");
    EXPECT_EQ(g.text_matrix(1, 2), "1200.5");
    EXPECT_EQ(g.text_matrix(1, 3), ""); // Null shows empty
    EXPECT_EQ(g.text_matrix(2, 3), "01/02/2020");
    EXPECT_EQ(open_sources, 1); // kept open while the window is

    // A refresh lets the old source go before it opens the new one.
    form.Data1.refresh();
    EXPECT_EQ(open_sources, 1);
    EXPECT_EQ(most_open, 1);

    // A refused statement raises the engine's error; the grid keeps what it
    // had, and the control no source.
    form.Data1.set_record_source("SELECT * FROMM Equip");
    try {
        form.Data1.refresh();
        ADD_FAILURE() << "the refresh should have failed";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 3131);
        EXPECT_EQ(e.source(), "DAO.Database");
    }
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.text_matrix(2, 1), "VALVE-1");
    EXPECT_FALSE(form.Data1.is_open());
    EXPECT_EQ(open_sources, 0);

    form.unload();
    EXPECT_EQ(open_sources, 0); // unloading ends the binding
}

TEST_F(FormsGridTest, GridWithoutFixedColumnsShowsFieldsFromColumnZero)
{
    struct frmLookup : forms::Form {
        frmLookup() : Form({ .name = "frmLookup" }) { }
        forms::DataControl& Data1 = add<forms::DataControl>({ .name = "Data1" });
        forms::FlexGrid& Grid1 = add<forms::FlexGrid>({ .name = "Grid1", .width = 9000, .height = 3000, .fixed_cols = 0, .data_source = &Data1 });
    };
    auto& f = forms::instance<frmLookup>();
    f.Data1.set_record_source("qryCategories");
    f.Data1.refresh();
    EXPECT_EQ(f.Grid1.cols(), 3);
    EXPECT_EQ(f.Grid1.text_matrix(1, 0), "PUMP-7");
    EXPECT_EQ(f.Grid1.rows() - 1, 2); // the count of values a lookup editor shows
}

// The arrows, the page keys, Home and End (Ctrl+Home and Ctrl+End to the
// first and the last data cell) move the current cell over the data cells,
// never onto a heading, before the next key's KeyDown handler reads it. A
// page is the rows the grid shows whole below its headings.
TEST_F(FormsGridTest, KeysMoveTheCurrentCellOverTheDataCells)
{
    struct frmKeys : forms::Form {
        frmKeys() : Form({ .name = "frmKeys" }) { }
        // 1500 twips: six rows of 240 inside the border, one of them headings.
        forms::FlexGrid& Grid1 = add<forms::FlexGrid>({ .name = "Grid1", .width = 3000, .height = 1500, .rows = 21, .cols = 3 });
    };
    auto& f = forms::instance<frmKeys>();
    f.show();
    forms::FlexGrid& g = f.Grid1;
    ASSERT_EQ(g.row_height(), 240);
    ASSERT_EQ(g.rows_per_page(), 5);
    std::vector<int> rowsSeen;
    g.on_key_down = [&](int& keyCode, int&) {
        if (keyCode == forms::vbKeyReturn)
            rowsSeen.push_back(g.row());
    };

    struct Step {
        int key;
        int shift;
        int row;
        int col;
    };
    const Step steps[] = {
        { forms::vbKeyDown, 0, 2, 1 },
        { forms::vbKeyUp, 0, 1, 1 },
        { forms::vbKeyUp, 0, 1, 1 }, // the heading row is no stop
        { forms::vbKeyPageDown, 0, 6, 1 },
        { forms::vbKeyPageDown, 0, 11, 1 },
        { forms::vbKeyEnd, 0, 20, 1 },
        { forms::vbKeyDown, 0, 20, 1 },
        { forms::vbKeyPageDown, 0, 20, 1 },
        { forms::vbKeyPageUp, 0, 15, 1 },
        { forms::vbKeyHome, 0, 1, 1 },
        { forms::vbKeyPageUp, 0, 1, 1 },
        { forms::vbKeyRight, 0, 1, 2 },
        { forms::vbKeyRight, 0, 1, 2 },
        { forms::vbKeyLeft, 0, 1, 1 },
        { forms::vbKeyLeft, 0, 1, 1 }, // nor the heading column
        { forms::vbKeyEnd, forms::vbCtrlMask, 20, 2 },
        { forms::vbKeyEnd, forms::vbCtrlMask, 20, 2 },
        { forms::vbKeyUp, 0, 19, 2 },
        { forms::vbKeyHome, forms::vbCtrlMask, 1, 1 },
        { forms::vbKeyDown, forms::vbCtrlMask, 1, 1 }, // other Ctrl keys leave the cell
        { forms::vbKeyDown, forms::vbShiftMask, 1, 1 }, // no range selection
        { forms::vbKeyDown, 0, 2, 1 },
        { forms::vbKeyReturn, 0, 2, 1 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        f.press_key(step.key, step.shift);
        EXPECT_EQ(g.row(), step.row);
        EXPECT_EQ(g.col(), step.col);
    }
    EXPECT_EQ(rowsSeen, std::vector<int> { 2 });

    // Headings only: nothing to move to, and nothing fails.
    g.set_rows(1);
    f.press_key(forms::vbKeyDown, 0);
    f.press_key(forms::vbKeyEnd, 0);
    EXPECT_EQ(g.row(), 0);
}

// A click on a heading leaves the current cell out of the headings: a
// column's heading moves it to that column in its row, a row's fixed cell to
// that row in its column, the corner nowhere. Each click is a Click.
TEST_F(FormsGridTest, AClickOnAHeadingNeverMakesItCurrent)
{
    struct frmClicks : forms::Form {
        frmClicks() : Form({ .name = "frmClicks" }) { }
        forms::FlexGrid& Grid1 = add<forms::FlexGrid>({ .name = "Grid1", .width = 3000, .height = 1500, .rows = 21, .cols = 4 });
    };
    auto& f = forms::instance<frmClicks>();
    f.show();
    forms::FlexGrid& g = f.Grid1;
    int clicks = 0;
    g.on_click = [&] { ++clicks; };

    struct Step {
        const char* name;
        int row;
        int col;
        int current_row;
        int current_col;
    };
    const Step steps[] = {
        { "a data cell", 5, 2, 5, 2 },
        { "a column's heading", 0, 3, 5, 3 },
        { "a row's fixed cell", 12, 0, 12, 3 },
        { "the corner", 0, 0, 12, 3 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        g.user_click_cell(step.row, step.col);
        EXPECT_EQ(g.row(), step.current_row);
        EXPECT_EQ(g.col(), step.current_col);
    }
    EXPECT_EQ(clicks, 4);
}

TEST_F(FormsGridTest, ChartKeepsValuesLabelsAndDataPointLabels)
{
    forms::Chart& c = form.Chart1;
    c.set_chart_type(forms::VtChChartType2dBar);
    c.set_row_count(1);
    c.set_column_count(2);
    c.set_title("Category Breakdown");
    c.set_data(1, 1, 12);
    c.set_data(1, 2, 3);
    c.set_column_label(1, "PUMPS");
    c.set_column_label(2, "VALVES");
    c.set_data_point_label(2, 1, { .location_type = 1, .custom_text = "3" });
    EXPECT_EQ(c.data(1, 1), 12);
    EXPECT_EQ(c.column_label(2), "VALVES");
    EXPECT_EQ(c.data_point_label(2, 1).custom_text, "3");
    EXPECT_EQ(c.data_point_label(1, 1).location_type, 0); // never set: hidden

    // Depreciation: three series, points added one by one.
    c.set_column_count(3);
    c.set_row_count(2);
    c.set_data(2, 3, 500);
    EXPECT_EQ(c.data(1, 1), 12); // growing keeps the values
    forms::DataPointLabel shown { .location_type = 6, .component = 1, .value_format = "0%", .font_size = 7, .text_color = forms::rgb(0, 0, 128) };
    c.set_data_point_label(1, -1, shown);
    EXPECT_EQ(c.data_point_label(1, 2), shown);
    EXPECT_EQ(c.data_point_label(1, -1), shown);
    EXPECT_EQ(error_of([&] { c.set_data(3, 1, 0); }), 380);
    EXPECT_EQ(error_of([&] { (void)c.column_label(4); }), 380);

    form.show();
    int selected = 0;
    c.on_series_selected = [&](int series) { selected = series; };
    c.user_select_series(2);
    EXPECT_EQ(selected, 2);
}

TEST_F(FormsGridTest, ProgressBarAndScrollBarKeepTheirRanges)
{
    EXPECT_EQ(form.Progress1.max(), 100);
    form.Progress1.set_value(40);
    EXPECT_EQ(error_of([&] { form.Progress1.set_value(101); }), 380);
    EXPECT_EQ(error_of([&] { form.VScroll1.set_max(40000); }), 380); // 16 bits
    EXPECT_EQ(error_of([&] { form.VScroll1.set_value(101, forms::FireEvents::Yes); }), 380);
    form.VScroll1.set_min(-32768);
    EXPECT_EQ(form.VScroll1.min(), -32768);
}
