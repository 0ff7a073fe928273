#pragma once

#include <string>

namespace reports {

class frmOutput;

// Dresses the output window for a report and shows it modal: the logo, the
// caption "Report (Output) - " and the title, the grid's font size and
// colours from the display settings, then maximised, sized after the main
// window, or left at its design size. Every step that fails is skipped.
void OpenReportOutput(const std::string& title, bool maximise);

// The layout for the window's outer size.
void LayoutReportOutput(frmOutput& f);

// Connects the window's own handlers (layout, tooltip, the five commands).
void ConnectReportOutput(frmOutput& f);

// The grid's font size, when the window is loaded (the display settings'
// load calls it; OpenReportOutput sets it again at every showing).
void SetReportGridFontSize(float points);

}
