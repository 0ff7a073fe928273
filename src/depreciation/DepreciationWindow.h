#pragma once

#include <string>

#include "depreciation/DepreciationSchedule.h"

namespace depreciation {

class frmDepreciation;

// Writes a computed schedule into the grid and the chart: headings, widths,
// one row and one point per period, grey rows after today and the grid's
// empty last row. After a failure the row it started stays with its "#",
// and the end steps (the surplus point, the labels of series 1) are skipped.
void WriteSchedule(frmDepreciation& w, const Schedule& schedule, const std::string& title);

// The schedule of the item shown in the main window.
Schedule ShownItemSchedule();

// The KD345 report of a schedule that failed.
void ReportGenerationError(const Schedule& schedule);

// Hands the schedule the depreciation request computed to the window's
// next load, which shows it instead of computing it again.
void HandOverSchedule(Schedule schedule);

// Writes the schedule handed over, or else computes the shown item's, and
// writes it; a failure is reported as KD345.
void BuildDepreciationSchedule(frmDepreciation& w);

// The value labels of one series (1 current, 2 accumulated, 3 depreciation)
// shown or hidden.
void ShowSeriesLabels(frmDepreciation& w, int series, bool shown);

// Lays the window out for its size, first growing it where its chart
// would be too small to read; each assignment stands alone.
void LayOutDepreciationWindow(frmDepreciation& w);

// Copies the grid, without its "#" column, into a new workbook and shows
// it; any failure is reported as KD336 with the grid shown again. No
// workbook is written for an item another copy deleted: the item is let go
// of, the window closing with it, and said to be gone.
void ExportSchedule(frmDepreciation& w);

void ConnectDepreciationWindow();

}
