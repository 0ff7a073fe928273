#include "printing/HierarchyPrint.h"

#include "printing/PrintFlags.h"
#include "printing/PrintPreview.h"
#include "printing/PrintTemplate.h"

#include "listing/HierarchyPrinting.h"
#include "listing/TreeOutline.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "services/SharedState.h"

namespace printing {

void PrintHierarchy()
{
    const vb::FailureReport report { "KD326", "Printer Error", "Error in sending data to printer." };
    bool direct = false;
    const bool ready = vb::RetryLoop(report, vb::AttemptLimit::OneTry, [&](vb::Attempt&) {
        listing::HierarchyBuffer& buffer = listing::hierarchy_buffer();
        const listing::HierarchyPrinting& hooks = listing::hierarchy_printing();
        std::string title;
        if (hooks.HierarchyWindowVisible && hooks.HierarchyWindowVisible()) {
            buffer.gHierarchyText = buffer.gRelationshipText;
            title = "ITEM HIERARCHY";
        } else {
            title = "ITEM HIERARCHY " + mainwindow::main_window().cboSortType.text();
            std::uint8_t mode = 0;
            listing::CopyHierarchy(mode);
        }
        const std::vector<ReplacementTag> rules {
            { std::string(kUserTag), TagKind::Inline, vb::UCase(services::state().account.gUserName) },
            HeaderPictureRule(),
            { std::string(kHierarchyTitleTag), TagKind::Inline, title },
            { FieldTag(68), TagKind::Inline, ProgramVersion() },
            { FieldTag(97), TagKind::HierarchyText, buffer.gHierarchyText },
        };
        FillPrintTemplate(kHierarchyTemplate, kHierarchyPage, rules);
        LoadPageIntoPreview(PagePath(kHierarchyPage));
        direct = services::state().admin.PPBypass;
        if (!direct)
            ShowPrintWindow(false);
    });
    if (!ready) {
        vb::skip_on_error([] { mainwindow::main_window().set_mouse_pointer(forms::vbArrow); });
        return;
    }
    if (direct)
        vb::skip_on_error([] { ShowPrintWindow(true); });
}

}
