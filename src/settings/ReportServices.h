#pragma once

#include <functional>

namespace forms {
class Picture;
}

namespace settings {

// The stored reports are a subsystem above this one: it installs these at
// start-up. Until it does, each does nothing.
struct ReportServices {
    // Fills the report editor's title list (KD165 on failure).
    std::function<void()> LoadReportTitles;
    // Shows the report editor modal with the administration window's logo.
    std::function<void(const forms::Picture& logo)> ShowReportEditor;
    // The report output grid's font size in points.
    std::function<void(float points)> SetReportGridFontSize;
    // Reads the report header setting into effect (KD316 on failure).
    std::function<void()> LoadReportOptions;
    // Fills the reporting options window's legend of print tags.
    std::function<void()> LoadReplacementTags;
};

ReportServices& report_services();

}
