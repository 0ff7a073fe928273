#include "listing/hierarchy/HierarchyOutline.h"

#include "platform/forms/TreeView.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace listing {

namespace {

constexpr std::size_t kBlanksPerLevel = 3;
constexpr std::string_view kParentMarker = "[+] ";
constexpr std::string_view kLeafMarker = " - ";
constexpr std::string_view kCrLf = "\r\n";
constexpr std::size_t kPiece = std::size_t { 1 } << 16;

std::string_view marker_of(const forms::Node& node) { return node.children() > 0 ? kParentMarker : kLeafMarker; }

std::size_t depth_by_links(const forms::Node& node)
{
    std::size_t depth = 0;
    for (const forms::Node* parent = node.parent(); parent; parent = parent->parent())
        ++depth;
    return depth;
}

}

// Parents come before their children in index order, and in the window's
// trees each node's descendants follow it at once: the ancestors of the
// node in hand stay on a stack with their depths. A node whose parent is
// not among them is counted up its parents.
void ForEachOutlineLine(const forms::TreeView& tree,
    const std::function<void(const forms::Node& node, std::size_t depth)>& line)
{
    struct Placed {
        const forms::Node* node;
        std::size_t depth;
    };
    std::vector<Placed> ancestors;
    for (int i = 1; i <= tree.count(); ++i) {
        const forms::Node& node = tree.node(i);
        while (!ancestors.empty() && ancestors.back().node != node.parent())
            ancestors.pop_back();
        const std::size_t depth = !node.parent() ? 0
            : !ancestors.empty()                  ? ancestors.back().depth + 1
                                                  : depth_by_links(node);
        line(node, depth);
        ancestors.push_back({ &node, depth });
    }
}

std::uint64_t OutlineLineSize(const forms::Node& node, std::size_t depth)
{
    return kBlanksPerLevel * depth + marker_of(node).size() + node.text().size() + kCrLf.size();
}

void AppendOutlineLine(std::string& text, const forms::Node& node, std::size_t depth)
{
    text.append(kBlanksPerLevel * depth, ' ');
    text += marker_of(node);
    text += node.text();
    text += kCrLf;
}

void WriteHierarchyOutline(const forms::TreeView& tree, const OutlineText::Pieces& out, std::size_t most_levels)
{
    std::string piece;
    ForEachOutlineLine(tree, [&](const forms::Node& node, std::size_t depth) {
        AppendOutlineLine(piece, node, std::min(depth, most_levels));
        if (piece.size() >= kPiece) {
            out(piece);
            piece.clear();
        }
    });
    if (!piece.empty())
        out(piece);
}

}
