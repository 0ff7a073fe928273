/*
 * Checks the depreciation window from load to workbook export: grid, chart, label check boxes,
 * layout, Esc and the Excel output. Loading the window runs the build, so options and template
 * values have to be set before loaded_window(), and the results are then read from GRD1 and m1.
 * Message boxes, opened documents and modal windows go through the fixture's driver, which the
 * tests query instead of a screen. Two export tests replace or remove the Excel class for a while,
 * which decides the path the export takes.
 */
#include "depreciation/DepreciationFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "depreciation/DepreciationWindow.h"
#include "platform/com/ComObject.h"
#include "platform/forms/FlexGrid.h"
#include "platform/vb/Strings.h"
#include "reports/ZipRead.h"

namespace depreciation {
namespace {

using Cells = std::vector<std::string>;

class DepreciationWindowTest : public testing::DepreciationFixture {
protected:
    // Label position of a series: in these tests 6 means its labels are shown and 0 means they are
    // hidden.
    static int label_location(const frmDepreciation& w, int series)
    {
        return w.m1.data_point_label(series, -1).location_type;
    }
};

// The expected amounts rest on a price of 1000, so the base is 1000 - 100 = 900, and the digits of
// 4 periods add up to 10. Period 1 takes 4/10 of 900 = 360 and leaves 640; period 4 takes 90 and
// ends on the salvage value of 100.
TEST_F(DepreciationWindowTest, CompleteBuildFillsGridAndChart)
{
    options().gDepMethod = "0"; // sum of digits, life 4, salvage 100
    set_template_values("4", "100");
    auto& w = loaded_window();
    const auto& g = w.GRD1;
    ASSERT_TRUE(driver.boxes().empty()) << driver.last_box().text;
    // The heading, four periods and one blank row at the end.
    ASSERT_EQ(g.rows(), 6);
    EXPECT_EQ(row(g, 0), (Cells { "#", "Period", "Depreciation", "Current Value", "Accum." }));
    EXPECT_EQ(row(g, 1), (Cells { "1", "02/15/2024", "360", "640", "360" }));
    EXPECT_EQ(row(g, 4), (Cells { "4", "05/15/2024", "90", "100", "900" }));
    EXPECT_EQ(row(g, 5), (Cells { "", "", "", "", "" }));
    EXPECT_EQ(g.col_width(0), 350);
    EXPECT_EQ(g.col_width(2), 1150);
    EXPECT_EQ(g.cell_alignment_at(0, 1), forms::flexAlignLeftBottom);
    EXPECT_EQ(g.cell_alignment_at(0, 3), forms::flexAlignRightCenter);
    EXPECT_EQ(g.cell_alignment_at(2, 0), forms::flexAlignCenterCenter);
    EXPECT_EQ(g.cell_alignment_at(2, 1), forms::flexAlignLeftCenter);
    // Today is the 20th of March: periods 1 and 2 keep the grid's colours.
    EXPECT_NE(g.cell_back_color_at(2, 4), forms::rgb(140, 140, 140));
    // Period 3 falls on 04/15/2024, after today, so its row is grey with white text.
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(g.cell_back_color_at(3, c), forms::rgb(140, 140, 140));
        EXPECT_EQ(g.cell_fore_color_at(3, c), forms::rgb(255, 255, 255));
    }

    EXPECT_EQ(w.m1.row_count(), 4);
    EXPECT_EQ(w.m1.column_count(), 3);
    EXPECT_EQ(w.m1.title(), "P-1 - Feed pump");
    // The chart's columns are in another order than the grid's: current value, accumulated,
    // depreciation. Period 2 gives 640 - 270 = 370, then 360 + 270 = 630, then 270.
    EXPECT_EQ(w.m1.data(2, 1), 370);
    EXPECT_EQ(w.m1.data(2, 2), 630);
    EXPECT_EQ(w.m1.data(2, 3), 270);
    EXPECT_EQ(w.m1.row_label(4), "4");
    // The settings' "2" leaves Check1 unchecked, yet series 1 shows its labels.
    EXPECT_EQ(w.Check1.value(), forms::vbUnchecked);
    EXPECT_EQ(label_location(w, 1), 6);
    EXPECT_EQ(w.m1.data_point_label(1, -1).value_format, "0%");
    EXPECT_EQ(label_location(w, 2), 0);
}

// "Monthly" is no frequency the schedule accepts, so period 1 fails after its number is written
// and before its date is known. The grid keeps that half-filled row between the heading and the
// blank row.
TEST_F(DepreciationWindowTest, FailedBuildKeepsItsRowsAndSkipsTheEndSteps)
{
    options().gDepMethod = "2";
    choose(main().Combo8, "Monthly");
    auto& w = loaded_window();
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "KD345 : Generation Error");
    // rfind from position 0 can match at the start alone, so the error text after the bracket is
    // left open.
    EXPECT_EQ(driver.last_box().text.rfind("Could not generate depreciation information.\r\n(", 0), 0u);
    EXPECT_TRUE(log_lines().empty());
    ASSERT_EQ(w.GRD1.rows(), 3);
    EXPECT_EQ(row(w.GRD1, 1), (Cells { "1", "", "", "", "" }));
    EXPECT_EQ(w.m1.row_count(), 1); // the point it started with stays
    EXPECT_EQ(label_location(w, 1), 0);
}

// A life of 0 gives nothing to divide the price by, so the schedule fails before period 1. The
// headings are already in place by then.
TEST_F(DepreciationWindowTest, StraightLineWithoutLifeFailsBeforeAnyRow)
{
    options().gDepMethod = "1";
    set_template_values("0", "0");
    auto& w = loaded_window();
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "KD345 : Generation Error");
    EXPECT_EQ(w.GRD1.rows(), 2);
    EXPECT_EQ(row(w.GRD1, 0)[0], "#");
}

// An option counts as on when the number at the start of its text is exactly 1: " 1", "1.0" and
// "1x" do, while "11" reads as eleven.
TEST_F(DepreciationWindowTest, LoadStepChecksOnlyOptionsThatReadAsOne)
{
    struct Case {
        const char* current;
        const char* accum;
        const char* dep;
        int check1, check2, check3;
    };
    const std::vector<Case> cases {
        { "1", "1", "1", 1, 1, 1 },
        { "2", "0", "", 0, 0, 0 },
        { " 1", "1.0", "1x", 1, 1, 1 },
        { "11", "0.5", "-1", 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.current) + "/" + c.accum + "/" + c.dep);
        forms::reset_windows();
        ConnectDepreciation();
        options().gDepShowCurrent = c.current;
        options().gDepShowAccum = c.accum;
        options().gDepShowDep = c.dep;
        auto& w = loaded_window();
        EXPECT_EQ(w.Check1.value(), c.check1);
        EXPECT_EQ(w.Check2.value(), c.check2);
        EXPECT_EQ(w.Check3.value(), c.check3);
        // A box the load step changed ran its switch.
        EXPECT_EQ(label_location(w, 2), c.check2 ? 6 : 0);
        // Series 1 is left out because the build shows its labels whatever Check1 holds.
        EXPECT_EQ(label_location(w, 3), c.check3 ? 6 : 0);
    }
}

// The build shows the labels without ticking Check1, so the first click ticks the box and finds
// them already there. It takes the second click, which clears the box, to hide them.
TEST_F(DepreciationWindowTest, FirstClickKeepsTheBuildsLabelsAndTheSecondHidesThem)
{
    auto& w = loaded_window();
    ASSERT_EQ(label_location(w, 1), 6);
    w.Check1.set_value(forms::vbChecked, forms::FireEvents::Yes); // as a click does it
    EXPECT_EQ(label_location(w, 1), 6);
    w.Check1.set_value(forms::vbUnchecked, forms::FireEvents::Yes);
    EXPECT_EQ(label_location(w, 1), 0);
}

// At a height of 10000 the chart gets 10000 - 1320 - 1220 = 7460. The small height is raised to
// 1320 + 4000 + 1220 = 6540, and Command1 then sits at 6540 - 1100 = 5440, measured from the
// raised height and not from the 2000 asked for.
TEST_F(DepreciationWindowTest, LayoutFollowsTheWindowSize)
{
    auto& w = loaded_window();
    w.set_width(15000);
    w.set_height(10000);
    EXPECT_EQ(w.m1.width(), 15000 - frmDepreciation::kGraphLeft - 220);
    EXPECT_EQ(w.m1.height(), 10000 - 1320 - 1220);
    EXPECT_EQ(w.GRD1.height(), w.m1.height());
    EXPECT_EQ(w.Command15.left(), 15000 - 800);
    EXPECT_EQ(w.Command1.top(), 10000 - 1100);
    EXPECT_EQ(w.Check3.top(), 10000 - 800);
    EXPECT_EQ(w.Picture2.left(), 15000 - 3570);
    // Too small for the chart to be read: the window grows to leave the
    // chart 6000 x 4000 twips, and lays out for that size.
    w.set_height(2000);
    w.set_width(3000);
    EXPECT_EQ(w.height(), 1320 + 4000 + 1220);
    EXPECT_EQ(w.width(), frmDepreciation::kGraphLeft + 6000 + 220);
    EXPECT_EQ(w.m1.height(), 4000);
    EXPECT_EQ(w.m1.width(), 6000);
    EXPECT_EQ(w.Command1.top(), w.height() - 1100);
    EXPECT_EQ(w.Command15.left(), w.width() - 800);
    EXPECT_EQ(w.Label3.top(), w.height() / 2 - 210);
}

TEST_F(DepreciationWindowTest, EscClosesTheWindow)
{
    loaded_window();
    // The key press has to be registered before show(), since a modal show does not return until
    // the window closes. 27 is the key code of Esc.
    driver.on_modal("frmDepreciation", [](forms::Form& f) { f.press_key(27); });
    forms::instance<frmDepreciation>().show(forms::Modal::Yes);
    EXPECT_FALSE(forms::is_loaded<frmDepreciation>());
}

TEST_F(DepreciationWindowTest, ExportWritesColumnsOneToFourAsNumbersAndTexts)
{
    options().gDepMethod = "0";
    auto& w = loaded_window();
    w.GRD1.set_text_matrix(0, 1, "Period\r\nend");
    auto excel = std::make_shared<xlsx::ExcelApplication>();
    // The factory hands out the object the test holds, so its sheet can be read after the click.
    com::ScopedClass keep(std::string(xlsx::kExcelProgId), [excel] { return excel; });
    w.Command1.fire_click();
    ASSERT_TRUE(driver.boxes().empty()) << driver.last_box().text;
    EXPECT_TRUE(excel->visible());
    EXPECT_TRUE(w.GRD1.visible());
    EXPECT_FALSE(w.Label3.visible());
    const auto& s = excel->active_sheet();
    EXPECT_EQ(s.cell(1, 1)->text, "Period end");
    EXPECT_EQ(s.cell(1, 4)->text, "Accum.");
    // Grid row r goes to sheet row r + 1, and the columns keep their numbers because grid column 0
    // is left out: grid cell (1, 2), 360, becomes sheet cell (2, 2).
    EXPECT_FALSE(s.cell(2, 1)->is_number); // a date stays text
    EXPECT_EQ(s.cell(2, 1)->text, "02/15/2024");
    EXPECT_TRUE(s.cell(2, 2)->is_number);
    EXPECT_EQ(s.cell(2, 2)->number, 360);
    EXPECT_EQ(s.cell(5, 4)->number, 900);
    EXPECT_EQ(s.last_col(), 4); // no "#" column, nothing beyond "Accum."
    EXPECT_EQ(s.cell(6, 1) ? s.cell(6, 1)->text : "", "");
    EXPECT_EQ(*s.auto_format_range(), (xlsx::CellRange { 1, 1, 6, 5 }));
    EXPECT_TRUE(s.bold(1, 78));
    EXPECT_FALSE(s.bold(2, 1));
    // Red 130, green 78, blue 252, with red in the lowest byte; the workbook file holds the same
    // colour as FF824EFC.
    EXPECT_EQ(s.interior_color(1, 1), 130 + 256 * 78 + 65536 * 252);
}

// Here the export writes a real file, whose parts are read straight from the zip: numbers stand in
// the sheet itself, texts in the shared strings.
TEST_F(DepreciationWindowTest, ExportedWorkbookReadsBack)
{
    options().gDepMethod = "0";
    auto& w = loaded_window();
    w.Command1.fire_click();
    ASSERT_TRUE(driver.boxes().empty()) << driver.last_box().text;
    ASSERT_EQ(driver.opened_documents().size(), 1u);
    const std::string path = driver.opened_documents().back();
    const std::string sheet = reports::testing::zip_member(path, "xl/worksheets/sheet1.xml");
    const std::string strings = reports::testing::zip_member(path, "xl/sharedStrings.xml");
    EXPECT_NE(sheet.find("<v>360</v>"), std::string::npos);
    EXPECT_NE(strings.find("<t>Current Value</t>"), std::string::npos);
    EXPECT_NE(strings.find("<t>02/15/2024</t>"), std::string::npos);
    EXPECT_EQ(strings.find("'"), std::string::npos);
    EXPECT_EQ(strings.find("<t>#</t>"), std::string::npos);
    EXPECT_EQ(sheet.find("<c r=\"E2\""), std::string::npos);
    const std::string styles = reports::testing::zip_member(path, "xl/styles.xml");
    EXPECT_NE(styles.find("<b/>"), std::string::npos);
    EXPECT_NE(styles.find("FF824EFC"), std::string::npos);
}

// One window goes through three exports: no Excel class, a file that is saved but not opened, and
// a folder that cannot be made. The grid has to be visible again after each.
TEST_F(DepreciationWindowTest, ExportFailuresGiveKD336AndShowTheGridAgain)
{
    auto& w = loaded_window();
    {
        com::ScopedAbsence absent { std::string(xlsx::kExcelProgId) };
        w.Command1.fire_click();
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.last_box().title, "KD336 : Object Creation Error");
        EXPECT_EQ(driver.last_box().text.rfind("Could not create an Excel object.\r\n(", 0), 0u);
        EXPECT_TRUE(w.GRD1.visible());
        EXPECT_FALSE(w.Label3.visible());
    }
    driver.clear_boxes();
    driver.set_open_result(false); // saved, but nothing opens it: told, no failure
    w.Command1.fire_click();
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "Workbook Saved");
    ASSERT_EQ(driver.opened_documents().size(), 1u);
    const std::filesystem::path saved = driver.opened_documents().back();
    EXPECT_NE(driver.last_box().text.find(saved.string()), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_regular_file(saved));
    const std::string item = vb::Trim(mainwindow::main_window().Text1.text());
    ASSERT_FALSE(item.empty());
    EXPECT_TRUE(saved.filename().string().starts_with(item + " depreciation 20")) << saved;
    EXPECT_TRUE(w.GRD1.visible());
    EXPECT_FALSE(w.Label3.visible());

    // A workbook that cannot be written is the failure.
    driver.clear_boxes();
    // A plain file stands where a parent folder is needed, so the workbooks folder cannot be
    // created under it.
    std::ofstream(root / "not-a-folder") << "x";
    xlsx::set_workbook_folder((root / "not-a-folder" / "workbooks").string());
    w.Command1.fire_click();
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "KD336 : Object Creation Error");
    EXPECT_TRUE(w.GRD1.visible());
    EXPECT_TRUE(log_lines().empty());
}

}
}
