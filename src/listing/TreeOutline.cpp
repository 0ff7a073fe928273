/*
 * Renders the main window's tree as indented text in the shared hierarchy buffer and hands it to
 * the clipboard or the printout. CopyHierarchy calls render_outline, which walks the groups and
 * lets append_group and append_children extend gHierarchyText. The indent and prefix kept in the
 * buffer are shared by these steps, so each must leave them as the next expects. The copy and
 * print commands release the text once they are done.
 */
#include "listing/TreeOutline.h"

#include "listing/HierarchyPrinting.h"
#include "listing/TreeViews.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Error.h"
#include "services/SharedState.h"
#include "services/windows/WorkProgress.h"

namespace listing {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kGroupPrefix = "\r\n[]-- ";
// Six blanks: append_children cuts exactly 6 characters off the indent after each item, so this
// width and that number must change together.
constexpr const char* kItemIndent = "      ";

bool lists_children(const forms::Node& node)
{
    return node.children() > 0 && node.expanded();
}

// The item lines of one group. The group is taken as the node itself: a
// tree of more than 32,767 nodes has groups whose index a 16-bit number
// cannot hold.
void append_children(HierarchyBuffer& buffer, const forms::Node& group, services::WorkCount& lines)
{
    // Direct children only; nodes below them are not visited.
    for (const forms::Node* child : group.child_nodes()) {
        buffer.gHierarchyIndent += kItemIndent;
        buffer.gHierarchyPrefix = "|-- ";
        buffer.gHierarchyText += buffer.gHierarchyIndent + buffer.gHierarchyPrefix + child->text() + kCrLf;
        buffer.gHierarchyIndent.resize(buffer.gHierarchyIndent.size() - 6);
        // The group prefix is put back after each item because append_group reads it from the
        // buffer; otherwise the group after an expanded one would start with "|-- ".
        buffer.gHierarchyPrefix = kGroupPrefix;
        lines.add();
    }
    buffer.gHierarchyIndent.clear();
}

// An expanded group "North" with two items adds a blank line, "[]-- North" and two "|-- " lines,
// and counts 3: the blank line comes from the prefix and is not counted.
void append_group(HierarchyBuffer& buffer, const forms::Node& node, services::WorkCount& lines)
{
    buffer.gHierarchyText += buffer.gHierarchyPrefix + node.text() + kCrLf;
    lines.add();
    if (lists_children(node))
        append_children(buffer, node, lines);
}

void render_outline(services::WorkProgress* progress)
{
    auto& f = mainwindow::main_window();
    auto& buffer = hierarchy_buffer();
    buffer.gHierarchyPrefix = kGroupPrefix;
    buffer.gHierarchyText = "ITEM HIERARCHY " + f.cboSortType.text() + kCrLf;
    services::WorkCount lines(progress);
    // A tree without nodes (a build that failed before its first node)
    // gives the title alone.
    if (f.TV1.count() > 0) {
        // Going back to the first sibling lets the walk over next() include groups that stand
        // before node 1.
        const forms::Node* first = f.TV1.node(1).first_sibling();
        // An error costs only the rest of its own group. WorkStopped, raised by the count, has to
        // pass through here to reach CopyHierarchy.
        for (const forms::Node* node = first; node; node = node->next())
            vb::skip_on_error([&] { append_group(buffer, *node, lines); });
    }
}

}

// Created at the first call and kept until the program ends, so references to it stay valid.
HierarchyBuffer& hierarchy_buffer()
{
    static HierarchyBuffer buffer;
    return buffer;
}

bool PutOnClipboard(const std::string& text)
{
    // Stays false when a step raises an error. Once clear has run, the former content is gone even
    // if set_text then fails.
    bool took = false;
    vb::skip_on_error([&] {
        forms::Clipboard::clear();
        forms::Clipboard::set_text(text);
        took = forms::Clipboard::holds_text(text);
    });
    return took;
}

std::string LinesListed(long lines) { return "Lines listed: " + std::to_string(lines); }

// Swapping with a temporary hands over the capacity too, which clear() would not have to release.
void ClearHierarchyText() { std::string().swap(hierarchy_buffer().gHierarchyText); }

void CopyHierarchy(std::uint8_t& mode)
{
    services::WorkProgress progress(kCopyingHierarchy, LinesListed, services::Stoppable::Yes);
    CopyHierarchy(mode, progress);
}

void CopyHierarchy(std::uint8_t& mode, services::WorkProgress& progress)
{
    progress.set_count_text(LinesListed);
    try {
        // The whole outline is rendered before the clipboard is touched, which is why a stop can
        // leave the clipboard alone; the partial text is dropped before the stop goes on to the
        // caller.
        render_outline(&progress);
    } catch (const services::WorkStopped&) {
        ClearHierarchyText();
        throw;
    }
    const bool copied = PutOnClipboard(hierarchy_buffer().gHierarchyText);
    if (mode == 1 && copied && !services::state().keys.gBypassConfirm)
        vb::skip_on_error([] {
            forms::MsgBox("Hierarchy structure has been copied to your clipboard.",
                forms::vbOKOnly | forms::vbInformation, "Success");
        });
}

// Needs an empty indent and leaves it empty, with the group prefix set for a following group. No
// progress is attached to the count.
void AppendSubtree(std::int16_t parent)
{
    services::WorkCount lines(nullptr);
    append_children(hierarchy_buffer(), mainwindow::main_window().TV1.node(parent), lines);
}

void CopyTreeOutline()
{
    if (ListingCount() < 1)
        return;
    std::uint8_t mode = 1;
    try {
        vb::skip_on_error([&] { CopyHierarchy(mode); });
    } catch (const services::WorkStopped&) {
        // Stopped by the user: the clipboard keeps what it held.
    }
    // Reached after a copy, an error skipped above and a stop alike.
    ClearHierarchyText();
}

void PrintTreeOutline()
{
    if (ListingCount() < 1)
        return;
    vb::skip_on_error([] { PrintHierarchy(); });
    // Released only after PrintHierarchy returns, because the printout prints from gHierarchyText.
    ClearHierarchyText();
}

}
