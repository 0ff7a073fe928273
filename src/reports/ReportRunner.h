#pragma once

#include <string>

namespace reports {

// Fills the editor's list with every stored title (upper case, trimmed),
// writes the count and selects the first entry, which loads it (KD165).
void LoadReportTitles();

// Fills the picker's list with the titles the account may run (KD166). The
// level is the effective one, so an account whose level is unknown or whose
// settings could not be read lists only the reports for every account.
void LoadAvailableReports();

// The query that lists the reports a level may run.
std::string AvailableReportsQuery(const std::string& effectiveLevel);

// Binds the output window's data source and grid to the expanded SQL of the
// stored report with this title, then sets the column widths. Reports its
// failure under `code` and answers whether it succeeded. The SQL runs as
// written but read-only: a statement that would change data fails.
bool RunReport(const std::string& title, const std::string& code);

// The widths after a run: column 0 200 twips, columns 1 to 20 the
// configured width; a column the grid lacks, or a width that is no number,
// is skipped.
void SetReportColumnWidths();


}
