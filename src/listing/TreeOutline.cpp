#include "listing/TreeOutline.h"

#include "listing/HierarchyPrinting.h"
#include "listing/TreeViews.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Error.h"
#include "services/SharedState.h"

namespace listing {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kGroupPrefix = "\r\n[]-- ";
constexpr const char* kItemIndent = "      ";

bool lists_children(const forms::Node& node)
{
    return node.children() > 0 && node.expanded();
}

void append_group(HierarchyBuffer& buffer, const forms::Node& node)
{
    buffer.gHierarchyText += buffer.gHierarchyPrefix + node.text() + kCrLf;
    if (lists_children(node))
        AppendSubtree(static_cast<std::int16_t>(node.index()));
}

}

HierarchyBuffer& hierarchy_buffer()
{
    static HierarchyBuffer buffer;
    return buffer;
}

bool PutOnClipboard(const std::string& text)
{
    bool took = false;
    vb::skip_on_error([&] {
        forms::Clipboard::clear();
        forms::Clipboard::set_text(text);
        took = forms::Clipboard::get_text() == text;
    });
    return took;
}

void CopyHierarchy(std::uint8_t& mode)
{
    auto& f = mainwindow::main_window();
    auto& buffer = hierarchy_buffer();
    buffer.gHierarchyPrefix = kGroupPrefix;
    buffer.gHierarchyText = "ITEM HIERARCHY " + f.cboSortType.text() + kCrLf;
    // A tree without nodes (a build that failed before its first node)
    // gives the title alone.
    if (f.TV1.count() > 0) {
        const forms::Node* first = f.TV1.node(1).first_sibling();
        for (const forms::Node* node = first; node; node = node->next())
            vb::skip_on_error([&] { append_group(buffer, *node); });
    }
    const bool copied = PutOnClipboard(buffer.gHierarchyText);
    if (mode == 1 && copied && !services::state().keys.gBypassConfirm)
        vb::skip_on_error([] {
            forms::MsgBox("Hierarchy structure has been copied to your clipboard.",
                forms::vbOKOnly | forms::vbInformation, "Success");
        });
}

void AppendSubtree(std::int16_t parent)
{
    auto& f = mainwindow::main_window();
    auto& buffer = hierarchy_buffer();
    const forms::Node& group = f.TV1.node(parent);
    for (const forms::Node* child : group.child_nodes()) {
        buffer.gHierarchyIndent += kItemIndent;
        buffer.gHierarchyPrefix = "|-- ";
        buffer.gHierarchyText += buffer.gHierarchyIndent + buffer.gHierarchyPrefix + child->text() + kCrLf;
        buffer.gHierarchyIndent.resize(buffer.gHierarchyIndent.size() - 6);
        buffer.gHierarchyPrefix = kGroupPrefix;
    }
    buffer.gHierarchyIndent.clear();
}

void CopyTreeOutline()
{
    if (ListingCount() < 1)
        return;
    std::uint8_t mode = 1;
    vb::skip_on_error([&] { CopyHierarchy(mode); });
    hierarchy_buffer().gHierarchyText.clear();
}

void PrintTreeOutline()
{
    if (ListingCount() < 1)
        return;
    vb::skip_on_error([] { PrintHierarchy(); });
    hierarchy_buffer().gHierarchyText.clear();
}

}
