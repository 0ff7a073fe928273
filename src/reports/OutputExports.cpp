#include "reports/OutputExports.h"

#include "services/AmbiguousPaths.h"
#include "services/HostLog.h"
#include "services/SharedState.h"
#include "services/WorkbookNotice.h"
#include "platform/com/ComObject.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Driver.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Label.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "services/ValueReaders.h"
#include "platform/vb/Strings.h"
#include "platform/vb/TextFile.h"
#include "platform/xlsx/Excel.h"

#include <algorithm>
#include <cstdlib>

namespace reports {

namespace {

void skip(const std::function<void()>& statement) { vb::skip_on_error(statement); }

// The heading band's fill, red 130, green 78, blue 252.
constexpr std::int32_t kHeadingFill = 130 + 256 * 78 + 65536 * 252;

std::string last_error_text(const vb::Error& e)
{
    return e.source() + ": " + std::to_string(e.number()) + ": " + e.description();
}

// The share of the percentage the rows take as they are written; saving
// the workbook takes the rest, so the figure keeps moving until the file
// is there, and never reaches 100.
constexpr double kRowsShare = 0.3;

// Shows a share of the export done as a percentage.
class Percentage {
public:
    explicit Percentage(forms::Label& label)
        : m_label(label)
    {
    }
    void show(double share)
    {
        const int figure = std::min(99, static_cast<int>(100 * share));
        const std::string shown = std::to_string(figure) + "%";
        if (shown != m_label.caption()) { // painting is slow; only a new figure is drawn
            m_label.set_caption(shown);
            m_label.refresh();
        }
    }

private:
    forms::Label& m_label;
};

// The sheet's looks, set before its first row is written: the grid's cells
// auto-formatted (the range running one column past the last data column),
// and row 1 bold and filled over "A1:BZ1" whatever the number of columns.
void set_looks(xlsx::Worksheet& sheet, int rows, int cols)
{
    if (cols > 1) {
        // "$E:$E": the letters between the first "$" and the colon.
        const std::string address = xlsx::ColumnAddressLocal(cols);
        const std::string letters = address.substr(1, address.find(':') - 1);
        sheet.auto_format("a1", letters + std::to_string(rows), 0);
    }
    sheet.set_bold("A1:BZ1", true);
    sheet.set_interior_color("A1:BZ1", kHeadingFill);
}

void fill_sheet(forms::FlexGrid& grid, xlsx::Worksheet& sheet, Percentage& percent)
{
    const int rows = grid.rows();
    const int cols = grid.cols();
    for (int r = 0; r < rows; ++r) {
        for (int c = 1; c < cols; ++c) {
            std::string text = grid.text_matrix(r, c);
            if (text.find("\r\n") != std::string::npos)
                text = vb::Replace(text, "\r\n", " ");
            // Dates, words and empty cells stay text (as an apostrophe-led
            // entry would); a number in the stored form is a number. A text
            // the program would read as a number only in doubt ("1,5", stored
            // as typed in a region that writes a decimal comma) stays text,
            // as the grid and the CSV file show it, rather than become
            // another number (15), and so does "007".
            if (const std::optional<double> number = services::WorkbookNumber(text))
                sheet.set_number(r + 1, c, *number);
            else
                sheet.set_text(r + 1, c, std::move(text));
        }
        percent.show(kRowsShare * r / rows);
    }
}

void fit_columns(xlsx::Worksheet& sheet, int cols)
{
    for (int c = 1; c < cols; ++c)
        sheet.autofit_column(c);
}

}

void ExcelExport(forms::FlexGrid& grid, forms::Label& progress, forms::Label& percent, const std::string& code,
    const std::string& title)
{
    std::shared_ptr<xlsx::ExcelApplication> excel;
    try {
        progress.set_visible(true);
        percent.set_visible(true);
        grid.set_visible(false);
        excel = com::create<xlsx::ExcelApplication>(xlsx::kExcelProgId);
        excel->set_title(title);
        // The rows go to the file as they are read, so the export holds no
        // copy of the grid.
        xlsx::Worksheet& sheet = excel->add_workbook(xlsx::CellStorage::written_as_set);
        Percentage shown(percent);
        set_looks(sheet, grid.rows(), grid.cols());
        fill_sheet(grid, sheet, shown);
        fit_columns(sheet, grid.cols());
        sheet.on_save_progress([&](double share) { shown.show(kRowsShare + (1 - kRowsShare) * share); });
        excel->set_visible(true);
        const std::string unopened = excel->opened() ? "" : excel->saved_path();
        excel.reset();
        progress.set_visible(false);
        percent.set_visible(false);
        grid.set_visible(true);
        if (!unopened.empty())
            services::TellWorkbookSavedUnopened(unopened);
    } catch (const vb::Error& e) {
        vb::record_last_error(e);
        excel.reset();
        // The progress texts would otherwise stay over the grid.
        skip([&] { progress.set_visible(false); });
        skip([&] { percent.set_visible(false); });
        skip([&] { grid.set_visible(true); });
        forms::MsgBox("Could not create an Excel object.\r\n(" + vb::retry_state().gLastError + ")",
            forms::vbCritical | forms::vbOKOnly, code + " : Object Creation Error");
    }
}

namespace {

// Appends a value as CSV writes it: quoted, with its quotes doubled, when it
// holds a comma, an apostrophe, a quote or a line break.
void append_csv_value(std::string& line, const std::string& text)
{
    if (text.find_first_of(",'\"\r\n") == std::string::npos) {
        line += text;
        return;
    }
    line += '"';
    for (const char ch : text) {
        if (ch == '"')
            line += '"';
        line += ch;
    }
    line += '"';
}

}

std::vector<std::string> ReportCsvLines(const forms::FlexGrid& grid)
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(std::max(grid.rows(), 0)));
    for (int r = 0; r < grid.rows(); ++r) {
        std::string line;
        for (int c = 1; c < grid.cols(); ++c) {
            const std::string text = grid.text_matrix(r, c);
            if (!vb::fits_cp1252(text))
                vb::raise(5, "Row " + std::to_string(r) + ", column " + std::to_string(c)
                        + " holds a character the Windows-1252 code page cannot write");
            append_csv_value(line, text);
            line += ',';
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void ReportCsvFile(forms::FlexGrid& grid, forms::CommonDialog& dialog)
{
    dialog.set_file_name("*.csv");
    dialog.set_filter("CSV File (*.csv)|*.csv");
    const char* home = std::getenv("HOME");
    dialog.set_init_dir(home ? home : "/");
    dialog.set_dialog_title("Select location and filename to save file");
    dialog.show_save();
    if (vb::UCase(vb::Trim(dialog.file_name())) == "*.CSV")
        return; // cancelled
    if (services::TellIfAmbiguousTarget(dialog.file_name()))
        return;
    try {
        const std::vector<std::string> lines = ReportCsvLines(grid);
        vb::TextFileWriter file(dialog.file_name());
        for (const std::string& line : lines)
            file.write_line(line);
        file.close();
    } catch (const vb::Error& e) {
        services::WriteHostLog("ERROR: KD337 : File Error");
        forms::MsgBox("Could not export data to file.\r\n(" + last_error_text(e) + ")",
            forms::vbCritical | forms::vbOKOnly, "KD337 : File Error");
        return;
    }
    forms::MsgBox("Data successfully exported.", forms::vbInformation | forms::vbOKOnly, "Success");
}

void CopySelectedCell(forms::FlexGrid& grid)
{
    std::string text;
    if (!vb::skip_on_error([&] { text = grid.text(); }) || vb::Trim(text).empty())
        return;
    skip([] { forms::Clipboard::clear(); });
    skip([&] { forms::Clipboard::set_text(text); });
    if (!services::state().keys.gBypassConfirm)
        skip([] {
            forms::MsgBox("Selected entry has been copied to your clipboard.", forms::vbInformation | forms::vbOKOnly,
                "Success");
        });
}

}
