#pragma once

#include <string>

namespace forms {
class FlexGrid;
class Label;
class PictureBox;
}

namespace printing {

inline constexpr const char* kReportTemplate = "rptpnt.htm";

// What the report printout reads of the output window.
struct ReportPrintInput {
    const forms::FlexGrid& grid; // row 0 the headings, column 0 not printed
    std::string title;
    forms::Label& progressLabel;
    forms::PictureBox& progressPicture;
};

// The report's records as one HTML table; `first_record` numbers the first
// record for the row colours, and comes back past the last one.
std::string BuildReportTable(const ReportPrintInput& input, long& first_record);

// The output window's print button.
void PrintReport(const ReportPrintInput& input);

}
