#include "printing/HierarchyPrint.h"

#include "printing/PrintFlags.h"
#include "printing/PrintPreview.h"
#include "printing/PrintTemplate.h"
#include "printing/StoppablePrint.h"

#include "listing/HierarchyPrinting.h"
#include "listing/TreeOutline.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "services/SharedState.h"
#include "services/windows/WorkProgress.h"

#include <cstdint>
#include <string_view>

namespace printing {

namespace {

constexpr const char* kPrintingHierarchy = "Printing hierarchy... please wait.";

std::string page_written(long percent) { return "Page written: " + std::to_string(percent) + "%"; }

// The outline to print and its title: the hierarchy window's while that
// window is shown, else the main tree's, rendered now (which also puts it
// on the clipboard). Either is printed where it lies, never copied: the
// main tree's outline is tens of megabytes, and the window's is made from
// its tree as it is written.
listing::OutlineText outline_to_print(std::string& title, services::WorkProgress& progress)
{
    listing::HierarchyBuffer& buffer = listing::hierarchy_buffer();
    const listing::HierarchyPrinting& hooks = listing::hierarchy_printing();
    if (hooks.HierarchyWindowVisible && hooks.HierarchyWindowVisible()) {
        title = "ITEM HIERARCHY";
        return buffer.gRelationshipText;
    }
    title = "ITEM HIERARCHY " + mainwindow::main_window().cboSortType.text();
    std::uint8_t mode = 0;
    listing::CopyHierarchy(mode, progress);
    const std::string& text = buffer.gHierarchyText;
    return { text.size(), [&text](const listing::OutlineText::Pieces& out) { out(text); } };
}

long percent_of(std::uint64_t done, std::uint64_t size)
{
    return static_cast<long>(100.0 * static_cast<double>(done) / static_cast<double>(size));
}

// "_F97!": the outline written into the page a piece at a time, the
// progress counting how much of it is written.
ReplacementTag outline_rule(const listing::OutlineText& outline, services::WorkProgress& progress)
{
    ReplacementTag rule { FieldTag(97), TagKind::HierarchyText, "" };
    rule.write_value = [&outline, &progress](PageSink& out, int) {
        std::uint64_t written = 0;
        outline.write([&](std::string_view piece) {
            WriteHtmlText(piece, out, [&](std::size_t done) { progress.advance(percent_of(written + done, outline.size())); });
            written += piece.size();
        });
    };
    return rule;
}

// Renders the outline where needed and fills the page. Past a second a
// notice says how far it has come and offers to stop.
void write_hierarchy_page()
{
    services::WorkProgress progress(kPrintingHierarchy, page_written, services::Stoppable::Yes);
    std::string title;
    const listing::OutlineText outline = outline_to_print(title, progress);
    progress.set_count_text(page_written);
    const std::vector<ReplacementTag> rules {
        { std::string(kUserTag), TagKind::Inline, vb::UCase(services::state().account.gUserName) },
        HeaderPictureRule(),
        { std::string(kHierarchyTitleTag), TagKind::Inline, title },
        { FieldTag(68), TagKind::Inline, ProgramVersion() },
        outline_rule(outline, progress),
    };
    FillPrintTemplate(kHierarchyTemplate, kHierarchyPage, rules);
}

}

void PrintHierarchy()
{
    // Every failure of the hierarchy print, its template's too, is told as
    // a failure to print.
    const vb::FailureReport report = PrintFailedReport("KD326");
    const bool printed = RunStoppablePrint(report, [&](vb::Attempt&) {
        write_hierarchy_page();
        if (const auto& written = listing::hierarchy_printing().PageWritten)
            written();
        LoadPageIntoPreview(PagePath(kHierarchyPage));
        ShowPrintWindow(services::state().admin.PPBypass);
    });
    if (!printed)
        vb::skip_on_error([] { mainwindow::main_window().set_mouse_pointer(forms::vbArrow); });
}

}
