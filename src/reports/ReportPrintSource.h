#pragma once

#include <string>

namespace forms {
class FlexGrid;
class Label;
class PictureBox;
}

namespace reports {

// What the report printout reads from the output window: the grid (row 0
// the headings, column 0 skipped), the report's title, and the progress
// label and picture it shows while it works.
struct ReportPrintSource {
    forms::FlexGrid& grid;
    std::string title;
    forms::Label& progressLabel;
    forms::PictureBox& progressPicture;
};

// The title is the picker's selected entry, or the editor's when the
// picker is not shown and the editor is (its test run).
ReportPrintSource CurrentReportPrintSource();

}
