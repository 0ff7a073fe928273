#pragma once

#include <string>
#include <vector>

namespace forms {
class CommonDialog;
class FlexGrid;
class Label;
}

namespace reports {

// Copies the grid (row 0 the headings, column 0 skipped) into a new
// workbook of the spreadsheet application, named after the title, and shows
// it, with the progress texts shown and the grid hidden meanwhile. A
// workbook saved that no program opens is told in an information box; any
// failure to make it gives the box "<code> : Object Creation Error". The grid
// shows again either way.
void ExcelExport(forms::FlexGrid& grid, forms::Label& progress, forms::Label& percent, const std::string& code,
    const std::string& title);

// Asks for a file in a save dialog and writes the grid to it as CSV lines
// (Windows-1252, CR LF). A cancel does nothing; a failure is KD337.
void ReportCsvFile(forms::FlexGrid& grid, forms::CommonDialog& dialog);

// The CSV lines of a grid, each without its line end; raises error 5
// naming the row and column of a character Windows-1252 cannot hold.
std::vector<std::string> ReportCsvLines(const forms::FlexGrid& grid);
std::string CsvValue(const std::string& text);

// Puts the text of the grid's current cell on the clipboard.
void CopySelectedCell(forms::FlexGrid& grid);

}
