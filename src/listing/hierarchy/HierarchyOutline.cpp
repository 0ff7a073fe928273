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

}

// The tree's own order: each root, followed at once by its descendants,
// each child after the children before it, as a build places them (and so
// in index order, for a tree a build made at one go). A branch placed anew
// since keeps its place in that order. Kept on a stack of its own, so a
// chain thousands deep costs memory, not the call stack.
void ForEachOutlineLine(const forms::TreeView& tree,
    const std::function<void(const forms::Node& node, std::size_t depth)>& line)
{
    struct Placed {
        const forms::Node* node;
        std::size_t depth;
    };
    std::vector<Placed> waiting;
    const std::vector<forms::Node*>& roots = tree.roots();
    for (auto root = roots.rbegin(); root != roots.rend(); ++root)
        waiting.push_back({ *root, 0 });
    while (!waiting.empty()) {
        const Placed placed = waiting.back();
        waiting.pop_back();
        line(*placed.node, placed.depth);
        const std::vector<forms::Node*>& children = placed.node->child_nodes();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            waiting.push_back({ *child, placed.depth + 1 });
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
