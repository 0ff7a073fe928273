/*
 * Exports the grid of the report output form as a CSV file, as a workbook and, for a single cell,
 * to the clipboard, and checks what reaches the user. A test puts texts in the grid with fill or
 * runs a report into it, starts the export, and reads back the bytes of the CSV file or the
 * sheet's XML inside the workbook. The driver plays the user: it is told the file choice before
 * the export asks for one, and it records the message boxes and the documents opened. The last
 * part checks workbook file names and the cell and address rules directly.
 */
#include "reports/ReportsFixture.h"
#include "reports/ZipRead.h"

#include "reports/OutputExports.h"
#include "reports/ReportRunner.h"
#include "reports/frmOutput.h"
#include "platform/com/ComObject.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/Observer.h"
#include "platform/vb/PathResolver.h"
#include "support/HeldFiles.h"
#include "support/RealRegion.h"
#include "support/SheetFileNumbers.h"
#include "support/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace reports {
namespace {

// One cell of a sheet's XML: its opening tag, and what follows the tag;
// both empty when the sheet has no such cell.
struct CellXml {
    std::string tag;
    // At most 64 characters, which may run on into the next cells, so tests compare only its
    // start.
    std::string content;
};

CellXml cell_xml(const std::string& sheet, const std::string& ref)
{
    // The closing quote is part of the search, so that "A1" doesn't find A10.
    const auto start = sheet.find("<c r=\"" + ref + "\"");
    if (start == std::string::npos)
        return {};
    const auto end = sheet.find('>', start);
    if (end == std::string::npos)
        return {};
    return { sheet.substr(start, end + 1 - start), sheet.substr(end + 1, 64) };
}

// How many rows a saved sheet holds.
std::size_t saved_rows_of(const std::string& path)
{
    const std::string sheet = testing::zip_member(path, "xl/worksheets/sheet1.xml");
    std::size_t rows = 0;
    // The blank after "row" keeps out other tags that begin with the same letters.
    for (auto at = sheet.find("<row "); at != std::string::npos; at = sheet.find("<row ", at + 1))
        ++rows;
    return rows;
}

// The export writes its texts in the sheet itself (not as shared strings).
bool holds_text(const CellXml& cell) { return cell.tag.find("t=\"inlineStr\"") != std::string::npos; }

class ReportExportsTest : public testing::ReportsFixture {
protected:
    // RunReport fills this same instance, so a test can export a report's result without calling
    // fill.
    frmOutput& out = forms::instance<frmOutput>();

    // A grid of the output's shape: row 0 headings, column 0 empty.
    void fill(const std::vector<std::vector<std::string>>& rows)
    {
        // The first row sets the width, so no later row may be longer. Three headings give four
        // columns, counting the empty column 0. With no rows at all, at(0) throws.
        out.MFG1.set_rows(static_cast<int>(rows.size()));
        out.MFG1.set_cols(static_cast<int>(rows.at(0).size()) + 1);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                out.MFG1.set_text_matrix(static_cast<int>(r), static_cast<int>(c) + 1, rows[r][c]);
    }
    static std::string bytes_of(const std::filesystem::path& p)
    {
        // Read without any conversion, since the tests compare line ends and single character
        // codes. A file that can't be opened gives an empty string.
        std::ifstream in(p, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }
    std::string export_csv()
    {
        const auto path = root / "out.csv";
        // The choice has to be waiting before ReportCsvFile opens its dialog. Each call writes to
        // the same out.csv.
        driver.choose_file(path.string());
        ReportCsvFile(out.MFG1, out.CD1);
        return bytes_of(path);
    }
    std::string export_xlsx()
    {
        out.Command1.fire_click();
        // Expects a single opened document, so it suits a test that exports one workbook. The
        // region test exports several and clicks Command1 itself.
        EXPECT_EQ(driver.opened_documents().size(), 1u);
        return driver.opened_documents().empty() ? "" : driver.opened_documents().back();
    }
};

TEST_F(ReportExportsTest, CsvGoldenBytes)
{
    fill({ { "ID", "NAME", "NOTE" }, { "1,200", "O'Neil", "say \"hi\"" }, { "", "two\r\nlines", "caf\xC3\xA9" } });
    // A comma follows each field, the last one included. Quotes go round a text with a comma, an
    // apostrophe, a quote or a line break, and a quote inside is doubled. The two UTF-8 bytes of
    // "é" leave as the single byte E9.
    EXPECT_EQ(export_csv(),
        "ID,NAME,NOTE,\r\n\"1,200\",\"O'Neil\",\"say \"\"hi\"\"\",\r\n,\"two\r\nlines\",caf\xE9,\r\n");
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().text, "Data successfully exported.");
    EXPECT_EQ(driver.last_box().title, "Success");
    const auto& dialog = driver.file_dialogs().back();
    EXPECT_EQ(dialog.file_name, "*.csv");
    EXPECT_EQ(dialog.title, "Select location and filename to save file");
    EXPECT_EQ(dialog.init_dir, std::getenv("HOME"));

    services::state().keys.gBypassConfirm = true;
    fill({ { "ONLY" } });
    EXPECT_EQ(export_csv(), "ONLY,\r\n");
    EXPECT_EQ(driver.last_box().text, "Data successfully exported.");
}

TEST_F(ReportExportsTest, CsvCancelBadFolderAndUnwritableCharacter)
{
    fill({ { "A" }, { "x" } });
    // Cancelling the dialog ends the export without a message.
    driver.cancel_file_dialog();
    ReportCsvFile(out.MFG1, out.CD1);
    EXPECT_TRUE(driver.boxes().empty());

    // A file that can't be created gives one box, and the box's title also goes to the log.
    driver.choose_file((root / "no-such-folder" / "x.csv").string());
    ReportCsvFile(out.MFG1, out.CD1);
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "KD337 : File Error");
    EXPECT_EQ(log_lines().back(), "ERROR: KD337 : File Error");

    const auto path = root / "kept.csv";
    std::ofstream(path, std::ios::binary) << "EARLIER";
    // The snowman has no single-byte code in the file's character set. The export must find this
    // out before it touches the chosen file, or the earlier contents would be lost.
    fill({ { "A", "B" }, { "ok", "\xE2\x98\x83" } });
    driver.choose_file(path.string());
    ReportCsvFile(out.MFG1, out.CD1);
    // Rows are counted as in the grid, where row 0 holds the headings, so the first row of data is
    // row 1.
    EXPECT_NE(driver.last_box().text.find("Row 1, column 2"), std::string::npos) << driver.last_box().text;
    EXPECT_EQ(bytes_of(path), "EARLIER");
}

// The file chosen is written as spelt: a file whose name differs only in
// case is left as it was. A folder that fits two folders is refused.
TEST_F(ReportExportsTest, CsvGoesToTheFileAsSpeltNotItsNamesakeInAnotherCase)
{
    fill({ { "A" }, { "x" } });
    // The two names have to exist side by side, so the test needs a file system that tells upper
    // and lower case apart.
    std::ofstream(root / "OUT.CSV", std::ios::binary) << "OTHER";
    driver.choose_file((root / "Out.csv").string());
    ReportCsvFile(out.MFG1, out.CD1);
    EXPECT_EQ(driver.last_box().text, "Data successfully exported.");
    EXPECT_EQ(bytes_of(root / "Out.csv"), "A,\r\nx,\r\n");
    EXPECT_EQ(bytes_of(root / "OUT.CSV"), "OTHER");

    std::filesystem::create_directories(root / "Reports");
    std::filesystem::create_directories(root / "reports");
    // Spelt like neither folder, but equal to both when case is ignored, so there is no ground for
    // choosing one.
    const std::string twin_folders = (root / "REPORTS" / "x.csv").string();
    driver.clear_boxes();
    driver.choose_file(twin_folders);
    ReportCsvFile(out.MFG1, out.CD1);
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "Ambiguous Path");
    EXPECT_EQ(driver.last_box().text, vb::ambiguous_path_text({ twin_folders }));
    EXPECT_TRUE(std::filesystem::is_empty(root / "Reports"));
    EXPECT_TRUE(std::filesystem::is_empty(root / "reports"));
}

TEST_F(ReportExportsTest, WorkbookReadBack)
{
    std::vector<std::string> headings;
    // Thirty columns go past Z, up to AD.
    for (int c = 1; c <= 30; ++c)
        headings.push_back("H" + std::to_string(c));
    std::vector<std::string> row(30, "w");
    row[0] = "42";
    row[1] = "007";
    row[2] = "1,200";
    row[3] = "";
    row[4] = "O'Neil";
    row[5] = "a\r\nb";
    // Grid row 0 becomes sheet row 1 and grid column 1 becomes column A, so row[0] is read back
    // from A2 and row[5] from F2.
    fill({ headings, row });
    const std::string path = export_xlsx();
    ASSERT_TRUE(driver.boxes().empty()) << driver.last_box().text;
    // The grid is shown again and the progress label hidden once the export is over.
    EXPECT_TRUE(out.MFG1.visible());
    EXPECT_FALSE(out.Label1.visible());

    const std::string sheet = testing::zip_member(path, "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("<c r=\"A2\"")  , std::string::npos);
    EXPECT_TRUE(cell_xml(sheet, "A2").content.starts_with("<v>42</v>"));
    // A leading zero belongs to the text: a serial number "007" is no 7.
    EXPECT_TRUE(cell_xml(sheet, "B2").content.starts_with("<is><t>007</t></is>")) << cell_xml(sheet, "B2").content;
    // The comma groups thousands here, so it is dropped and the cell is a number.
    EXPECT_TRUE(cell_xml(sheet, "C2").content.starts_with("<v>1200</v>"));
    // An empty grid cell is a text holding nothing, not a blank cell.
    EXPECT_TRUE(holds_text(cell_xml(sheet, "D2")));
    EXPECT_TRUE(cell_xml(sheet, "D2").content.starts_with("<is><t></t></is>")) << cell_xml(sheet, "D2").content;
    EXPECT_TRUE(holds_text(cell_xml(sheet, "E2")));
    EXPECT_TRUE(cell_xml(sheet, "E2").content.starts_with("<is><t>O'Neil</t></is>"));
    // The carriage return and line feed together become one blank.
    EXPECT_TRUE(cell_xml(sheet, "F2").content.starts_with("<is><t>a b</t></is>"));
    // An apostrophe put in front to mark a text must not end up in the cell, which would then read
    // 'O'Neil.
    EXPECT_EQ(sheet.find("'O"), std::string::npos);
    // Row 1 bold and filled over A1:BZ1, heading cells and blanks alike.
    const std::string corner = cell_xml(sheet, "BZ1").tag;
    ASSERT_TRUE(corner.starts_with("<c r=\"BZ1\" s=\""));
    // The text checked above is 14 characters long, so index 14 is the first digit of the style
    // number. Style 0 is the default look, so a formatted cell starts with 1 to 9.
    EXPECT_TRUE(corner[14] >= '1' && corner[14] <= '9') << corner;
    // CA is the first column after BZ: the heading format ends there and makes no further cells.
    EXPECT_TRUE(cell_xml(sheet, "CA1").tag.empty());
    const std::string styles = testing::zip_member(path, "xl/styles.xml");
    EXPECT_NE(styles.find("<b/>"), std::string::npos);
    EXPECT_NE(styles.find("FF824EFC"), std::string::npos);
    EXPECT_NE(sheet.find("<cols>"), std::string::npos);
}

// A text becomes a number in the workbook only where it is one in the
// stored form without doubt and the cell shows its digits; any other stays
// the text the grid and the CSV file show: "1,5" (a width typed as one and
// a half in a region that writes a decimal comma) is no 15, "1234,56" no
// 123456, the serial number "007" no 7, and a 20-digit serial number no
// 1.23457E+19.
TEST_F(ReportExportsTest, AWorkbookCellIsANumberOnlyWhenItIsOneWithoutDoubt)
{
    // Pairs a grid text with the number the cell must hold, or null where it must stay a text.
    // Commas count only as thousands marks in their proper places, so "1,500.25" is a number and
    // "1,2,3" is not. A trailing blank does no harm, a trailing minus does, and a single zero
    // before the decimal point is not a leading zero.
    const std::vector<std::pair<std::string, const char*>> cells { { "1,5", nullptr }, { "1234,56", nullptr },
        { "1,2,3", nullptr }, { "1,5E3", nullptr }, { "12-", nullptr }, { "1234.56 ", "1234.56" },
        { "1,500.25", "1500.25" }, { "-0.5", "-0.5" }, { "0.25", "0.25" }, { "007", nullptr },
        { "12345678901234567890", nullptr } };
    std::vector<std::string> headings;
    std::vector<std::string> row;
    for (const auto& [text, number] : cells) {
        headings.push_back("H");
        row.push_back(text);
    }
    fill({ headings, row });
    const std::string sheet = testing::zip_member(export_xlsx(), "xl/worksheets/sheet1.xml");
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const auto& [text, number] = cells[c];
        const CellXml cell = cell_xml(sheet, xlsx::ColumnLetters(static_cast<int>(c) + 1) + "2");
        if (number) {
            EXPECT_FALSE(holds_text(cell)) << text;
            EXPECT_TRUE(cell.content.starts_with("<v>" + std::string(number) + "</v>")) << text << ": " << cell.content;
        } else {
            EXPECT_TRUE(holds_text(cell)) << text << ": " << cell.tag;
            EXPECT_TRUE(cell.content.starts_with("<is><t>" + text + "</t></is>")) << text << ": " << cell.content;
        }
    }
}

// A report of stored prices, and of figures its query computes from them,
// leaves the program alike in every region: the workbook holds the stored
// values as numbers with their decimals and writes its own numbers with a
// point, and the CSV file holds the texts the grid shows.
TEST_F(ReportExportsTest, AReportsNumbersLeaveAlikeInEveryRegion)
{
    clear_reports();
    // The price is stored as a text. VAL stops reading at a comma, so "1,500.25" counts as 1 and
    // its TWICE is 2, while PRICE keeps the whole text.
    add_report("PRICES", "SELECT E_ID AS [ID], E_PURCHASE AS [PRICE], VAL(E_PURCHASE) * 2 AS [TWICE] FROM EQUIP "
                         "ORDER BY E_ID", "0");
    const char* prices[][2] = { { "P1", "1234.56" }, { "P2", "1,500.25" }, { "P3", "2.75" }, { "P4", "0.5" } };
    for (const auto& [id, price] : prices) {
        add_item({ .id = id });
        execute("UPDATE Equip SET e_Purchase = ? WHERE e_ID = ?", { price, id });
    }
    const std::string csv = "ID,PRICE,TWICE,\r\nP1,1234.56,2469.12,\r\nP2,\"1,500.25\",2,\r\nP3,2.75,5.5,\r\n"
                            "P4,0.5,1,\r\n";
    // The rows are in id order below the headings, so P1 is in sheet row 2 and P4 in row 5.
    const std::vector<std::pair<std::string, std::string>> numbers { { "B2", "1234.56" }, { "C2", "2469.12" },
        { "B3", "1500.25" }, { "C3", "2" }, { "B4", "2.75" }, { "C4", "5.5" }, { "B5", "0.5" }, { "C5", "1" } };
    for (const char* name : { "de_DE.UTF-8", "fr_FR.UTF-8", "nl_NL.UTF-8", "en_US.UTF-8" }) {
        SCOPED_TRACE(name);
        keldor::testing::RealRegion region(name);
        ASSERT_TRUE(region.entered()) << region.why();
        // Run again inside each region, so that the computed figures are turned into texts under
        // that region's settings.
        ASSERT_TRUE(RunReport("PRICES", "KD167")) << vb::retry_state().gLastError;
        driver.clear_boxes();
        EXPECT_EQ(export_csv(), csv);
        // Removes the success message of the CSV export, which would fail the check that the
        // workbook export shows no box.
        driver.clear_boxes();
        out.Command1.fire_click();
        ASSERT_TRUE(driver.boxes().empty()) << driver.last_box().text;
        const std::string sheet = testing::zip_member(driver.opened_documents().back(), "xl/worksheets/sheet1.xml");
        for (const auto& [ref, value] : numbers)
            EXPECT_TRUE(cell_xml(sheet, ref).content.starts_with("<v>" + value + "</v>"))
                << ref << ": " << cell_xml(sheet, ref).content;
        const keldor::testing::SheetFileNumbers file_numbers = keldor::testing::sheet_file_numbers(sheet);
        EXPECT_EQ(file_numbers.not_plain, std::vector<std::string> {});
        EXPECT_GE(file_numbers.count, 9); // three widths, six margins
    }
}

// The percentage keeps moving while the workbook is saved, and reaches its
// last figures only then: it does not sit at its end while the file is
// written. Each figure is recorded with whether a workbook file was being
// written (a file in the workbook folder holding bytes) when it was drawn.
TEST_F(ReportExportsTest, ThePercentageCoversTheSavingOfTheWorkbook)
{
    std::vector<std::vector<std::string>> rows { { "ID", "NAME", "NOTE", "PARENT", "WEIGHT" } };
    // Enough rows for the saving to take several steps of the percentage; the end of the test asks
    // for at least three.
    for (int r = 1; r <= 4000; ++r)
        rows.push_back({ "EQ-" + std::to_string(r), "CENTRIFUGAL FEED PUMP " + std::to_string(r * 7919),
            "Serviced yearly, see the manual", r % 7 ? "EQ-" + std::to_string(r / 7) : "", std::to_string(r % 500) });
    fill(rows);
    struct Figure {
        int percent;
        bool while_saving;
    };
    // Notes the percentage each time its label is repainted, and looks in the workbook folder at
    // that same moment.
    struct PercentRecorder : forms::Observer {
        forms::Label& label;
        std::filesystem::path folder;
        std::vector<Figure> figures;
        PercentRecorder(forms::Label& percent, std::filesystem::path workbooks)
            : label(percent)
            , folder(std::move(workbooks))
        {
        }
        void property_changed(forms::Control& control, forms::Property property) override
        {
            // The observer is attached to the whole form, so repaints of other controls and other
            // changes of this label are passed over.
            if (&control != &label || property != forms::Property::Repaint)
                return;
            bool saving = false;
            // The folder may not exist yet when the first figures are drawn. With the error code
            // the loop then simply has no entries, where the other form would throw.
            std::error_code ignored;
            for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
                saving = saving || entry.file_size(ignored) > 0;
            // stoi reads the digits at the start of the caption and ignores what follows them. It
            // throws if the caption doesn't start with a number.
            figures.push_back({ std::stoi(label.caption()), saving });
        }
    };
    PercentRecorder recorder(out.Label2, root / "workbooks");
    out.add_observer(recorder);
    const std::string path = export_xlsx();
    // The recorder is a local object, so the form must let go of it before the test ends.
    out.remove_observer(recorder);
    ASSERT_TRUE(driver.boxes().empty()) << driver.last_box().text;
    // 4000 items and the row of headings.
    EXPECT_EQ(saved_rows_of(path), 4001u);

    const auto& figures = recorder.figures;
    ASSERT_FALSE(figures.empty());
    EXPECT_LE(figures.front().percent, 1);
    int saving_figures = 0;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        SCOPED_TRACE(i);
        // The figure 100 is not drawn, because the work isn't over while the label can still be
        // seen changing.
        EXPECT_LE(figures[i].percent, 99);
        if (i > 0) {
            // Strictly rising: the label is not redrawn for a figure it already shows.
            EXPECT_GT(figures[i].percent, figures[i - 1].percent);
        }
        // The last tenth belongs to the saving, so these figures may appear only once a workbook
        // file holds bytes.
        if (figures[i].percent >= 90) {
            EXPECT_TRUE(figures[i].while_saving) << figures[i].percent << "% drawn before the workbook was written";
        }
        saving_figures += figures[i].while_saving ? 1 : 0;
    }
    EXPECT_GE(saving_figures, 3);
    EXPECT_GE(figures.back().percent, 95);
}

TEST(ExcelStandIn, AddressesAndAutoFormatRange)
{
    EXPECT_EQ(xlsx::ColumnAddressLocal(1), "$A:$A");
    EXPECT_EQ(xlsx::ColumnAddressLocal(26), "$Z:$Z");
    EXPECT_EQ(xlsx::ColumnAddressLocal(27), "$AA:$AA");
    // Column 78 is 2 × 26 + 26, so its letters are B and Z.
    EXPECT_EQ(xlsx::ColumnAddressLocal(78), "$BZ:$BZ");
    xlsx::Worksheet sheet;
    // A leading apostrophe marks the value as text and is not kept. "007" stays a text without one
    // because of its leading zeros, and "7" becomes a number.
    sheet.set_cell(1, 1, vb::Variant("'007"));
    sheet.set_cell(1, 2, vb::Variant("007"));
    sheet.set_cell(1, 3, vb::Variant("7"));
    EXPECT_FALSE(sheet.cell(1, 1)->is_number);
    EXPECT_EQ(sheet.cell(1, 1)->text, "007");
    EXPECT_FALSE(sheet.cell(1, 2)->is_number);
    EXPECT_EQ(sheet.cell(1, 2)->text, "007");
    EXPECT_TRUE(sheet.cell(1, 3)->is_number);
    // A range with nothing after its colon is an error and is not read as a single cell.
    EXPECT_THROW(sheet.set_bold("A1:", true), vb::Error);
}

TEST_F(ReportExportsTest, AutoFormatRangeFollowsTheGrid)
{
    auto excel = std::make_shared<xlsx::ExcelApplication>();
    // While this is in scope, the export gets the test's own application object, so its sheet can
    // be examined afterwards.
    com::ScopedClass keep(std::string(xlsx::kExcelProgId), [excel] { return excel; });
    std::vector<std::vector<std::string>> rows(11, std::vector<std::string>(3, "x"));
    fill(rows);
    out.Command1.fire_click();
    ASSERT_TRUE(excel->has_workbook());
    // The range takes its size from the grid, whose column 0 counts too: 11 rows, and 3 filled
    // columns plus one make 4.
    EXPECT_EQ(*excel->active_sheet().auto_format_range(), (xlsx::CellRange { 1, 1, 11, 4 }));
    std::vector<std::vector<std::string>> wide(2, std::vector<std::string>(30, "x"));
    auto excel2 = std::make_shared<xlsx::ExcelApplication>();
    // Registered while the first one is still in scope; the newer registration answers the next
    // export.
    com::ScopedClass keep2(std::string(xlsx::kExcelProgId), [excel2] { return excel2; });
    fill(wide);
    out.Command1.fire_click();
    EXPECT_EQ(excel2->active_sheet().auto_format_range()->last_col, 31); // AE
}

TEST_F(ReportExportsTest, NoSpreadsheetClassGivesKD137)
{
    // Makes the spreadsheet class impossible to find for the length of the test.
    com::ScopedAbsence absent { std::string(xlsx::kExcelProgId) };
    fill({ { "A" }, { "1" } });
    out.Command1.fire_click();
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "KD137 : Object Creation Error");
    // rfind with position 0 tests only the start of the text; the reason in the brackets is left
    // open.
    EXPECT_EQ(driver.last_box().text.rfind("Could not create an Excel object.\r\n(", 0), 0u);
    EXPECT_TRUE(out.MFG1.visible());
    // Unlike the file error of the CSV export, this failure leaves nothing in the log.
    EXPECT_TRUE(log_lines().empty());
}

// A workbook written that nothing opens is no failure: the user is told
// where it was saved. KD137 is for a workbook that could not be written.
TEST_F(ReportExportsTest, AWorkbookNothingOpensIsToldAsSavedAndOneNotWrittenIsKD137)
{
    // The workbook is still written and handed over for opening, but the opening reports failure.
    driver.set_open_result(false);
    fill({ { "A" }, { "1" } });
    // Called directly so that the test can give the title, whose slash can't be part of a file
    // name and becomes an underscore.
    ExcelExport(out.MFG1, out.Label1, out.Label2, "KD137", "Pumps/by site");
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "Workbook Saved");
    EXPECT_EQ(driver.last_box().icon, forms::vbInformation);
    ASSERT_EQ(driver.opened_documents().size(), 1u);
    const std::filesystem::path saved = driver.opened_documents().back();
    EXPECT_NE(driver.last_box().text.find(saved.string()), std::string::npos) << driver.last_box().text;
    EXPECT_TRUE(std::filesystem::is_regular_file(saved));
    EXPECT_EQ(saved.parent_path(), root / "workbooks");
    // The 20 is the start of the year in the time that follows the title.
    EXPECT_TRUE(saved.filename().string().starts_with("Pumps_by site 20")) << saved;
    EXPECT_TRUE(out.MFG1.visible());
    EXPECT_FALSE(out.Label1.visible());

    driver.clear_boxes();
    // A plain file stands where the parent folder would have to be, so the workbook folder can't
    // be created whatever rights the test runs with.
    std::ofstream(root / "not-a-folder") << "x";
    xlsx::set_workbook_folder((root / "not-a-folder" / "workbooks").string());
    ExcelExport(out.MFG1, out.Label1, out.Label2, "KD137", "Pumps");
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "KD137 : Object Creation Error");
    EXPECT_TRUE(out.MFG1.visible());
}

// A workbook that does not fit on the disk says the disk is full, and lets
// go of every file it made: the space comes back at once, so the next file
// written there (a printed page, a smaller workbook) goes through.
TEST_F(ReportExportsTest, AWorkbookOnAFullDiskSaysSoAndLetsGoOfItsFiles)
{
    std::vector<std::vector<std::string>> rows { { "ID", "DESCRIPTION", "PRICE" } };
    // Makes a workbook too large for the 256 KiB that the small file system offers.
    for (int r = 1; r <= 4000; ++r)
        rows.push_back({ "PUMP-" + std::to_string(r), "CENTRIFUGAL FEED PUMP " + std::to_string(r * 7919),
            std::to_string(r * 12.5) });
    fill(rows);
    const std::string folder = (root / "workbooks").string();
    // The folder must be there first, since the small file system is put in its place.
    std::filesystem::create_directories(folder);
    const auto answer = keldor::testing::on_small_file_system(folder, 256 * 1024, [&] {
        ExcelExport(out.MFG1, out.Label1, out.Label2, "KD137", "Pumps");
        std::string found = driver.last_box().title + "\n" + driver.last_box().text + "\n";
        // A file that was deleted but is still open keeps its space and no longer shows in the
        // folder, so such files are counted separately from those left behind.
        found += "held: " + std::to_string(keldor::testing::removed_files_held_in(folder).size()) + "\n";
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            found += "left: " + entry.path().filename().string() + "\n";
        // 200 KiB fit into the 256 KiB only if the failed workbook has given its space back. A
        // short write would show as a size below 204800.
        const std::string later = folder + "/later.htm";
        std::ofstream(later, std::ios::binary) << std::string(200 * 1024, 'x');
        found += "later write: " + std::to_string(std::filesystem::file_size(later)) + "\n";
        return found;
    });
    if (!answer)
        GTEST_SKIP() << "no file system can be mounted here";
    // A file left in the folder would add a "left:" line, so this text also says that there is
    // none.
    EXPECT_EQ(*answer,
        "KD137 : Object Creation Error\n"
        "Could not create an Excel object.\r\n(Excel: 61: Disk full)\n"
        "held: 0\n"
        "later write: 204800\n");
}

TEST(WorkbookFileName, TitleAndTimeAsAFileName)
{
    std::tm noon {};
    // The tm structure counts years from 1900 and months from 0, so month 11 is December.
    noon.tm_year = 2026 - 1900;
    noon.tm_mon = 11;
    noon.tm_mday = 14;
    noon.tm_hour = 12;
    noon.tm_min = 5;
    noon.tm_sec = 9;
    // Leaves it to mktime to work out summer time, so that the local time in the name is 12-05-09
    // in whichever time zone the test runs.
    noon.tm_isdst = -1;
    const std::time_t at = std::mktime(&noon);
    struct Case {
        std::string title;
        std::string name;
    };
    // The title is cut after 180 bytes. The two bytes of "é" are numbers 180 and 181, so the whole
    // character is dropped and 179 letters stay.
    const std::string long_title = std::string(179, 'x') + "\xC3\xA9" + "tail"; // the cut falls inside "é"
    // Characters that file names can't hold become underscores one by one, and blanks and dots are
    // taken off both ends. "../x" thus loses its dots and becomes "_x", and a title with nothing
    // left becomes "report".
    for (const Case& c : { Case { "Pumps by site", "Pumps by site 2026-12-14 12-05-09.xlsx" },
             Case { "a/b\\c:d*e?f\"g<h>i|j\tk", "a_b_c_d_e_f_g_h_i_j_k 2026-12-14 12-05-09.xlsx" },
             Case { " .hidden. ", "hidden 2026-12-14 12-05-09.xlsx" }, Case { "", "report 2026-12-14 12-05-09.xlsx" },
             Case { "..", "report 2026-12-14 12-05-09.xlsx" }, Case { "../x", "_x 2026-12-14 12-05-09.xlsx" },
             Case { long_title, std::string(179, 'x') + " 2026-12-14 12-05-09.xlsx" } }) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(xlsx::WorkbookFileName(c.title, at), c.name);
    }
    // Later copies are numbered from 2.
    EXPECT_EQ(xlsx::WorkbookFileName("Pumps", at, 2), "Pumps 2026-12-14 12-05-09 (2).xlsx");
    EXPECT_EQ(xlsx::WorkbookFileName("Pumps", at, 3), "Pumps 2026-12-14 12-05-09 (3).xlsx");
}

TEST_F(ReportExportsTest, LibreOfficeReadsTheWorkbook)
{
    fill({ { "ID", "NAME" }, { "12", "O'Neil" }, { "007", "" } });
    const std::string path = export_xlsx();
    const auto outdir = root / "lo";
    // A home folder of its own keeps the run apart from the user's settings. The workbook's path
    // is quoted because its name contains blanks.
    const std::string cmd = "HOME=" + (root / "lohome").string()
        + " soffice --headless --convert-to csv --outdir " + outdir.string() + " '" + path + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const auto csv = outdir / (std::filesystem::path(path).stem().string() + ".csv");
    // This CSV is written by LibreOffice, so it has no comma after the last field and plain line
    // feeds. The zeros of 007 show that the cell was read as a text.
    EXPECT_EQ(bytes_of(csv), "ID,NAME\n12,O'Neil\n007,\n");
}

TEST_F(ReportExportsTest, CopySelectedCell)
{
    fill({ { "A", "B" }, { "  ", " text " } });
    out.MFG1.set_row(1);
    out.MFG1.set_col(1);
    // A known text on the clipboard shows that a cell holding only blanks copies nothing and gives
    // no message.
    forms::Clipboard::set_text("before");
    out.Command2.fire_click();
    EXPECT_EQ(forms::Clipboard::get_text(), "before");
    EXPECT_TRUE(driver.boxes().empty());
    out.MFG1.set_col(2);
    out.Command2.fire_click();
    // The blanks round the text are copied with it; they matter only in deciding whether the cell
    // is empty.
    EXPECT_EQ(forms::Clipboard::get_text(), " text ");
    EXPECT_EQ(driver.last_box().text, "Selected entry has been copied to your clipboard.");
}

}
}
