#pragma once

#include "printing/TagFilling.h"

#include <string>

namespace forms {
class FlexGrid;
class Label;
class PictureBox;
}

namespace services {
class WorkProgress;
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

// Writes the report's records as one HTML table, a record at a time;
// `record_number` numbers the first record for the row colours, and comes
// back past the last one. The busy label shows how far the table has come;
// `progress`, when given, hears each record written, and may stop the work.
void WriteReportTable(const ReportPrintInput& input, long& record_number, PageSink& out,
    services::WorkProgress* progress = nullptr);

// The rule of "_!_": the table written at each place of the tag, its
// record numbers running on from one line holding it to the next. The
// input (and the progress) must outlive the rule.
ReplacementTag ReportTableRule(const ReportPrintInput& input, services::WorkProgress* progress = nullptr);

// The output window's print button.
void PrintReport(const ReportPrintInput& input);

}
