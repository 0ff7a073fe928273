#pragma once

#include "listing/OutlineText.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace forms {
class Node;
class TreeView;
}

namespace listing {

// The hierarchy window's tree as text (HierarchyOutlineText): per node in
// the tree's order a line of three blanks for each level below its root,
// "[+] " for a node with children or " - ", its text, and CR LF. The depth
// is counted by parent links, so a middle dot in a text indents nothing.

// Each node in the tree's order (each root followed by its descendants,
// which is index order for a tree built at one go) with its depth. A chain
// thousands deep costs a stack of nodes, never a call for each level;
// `line` may raise WorkStopped to end the walk.
void ForEachOutlineLine(const forms::TreeView& tree,
    const std::function<void(const forms::Node& node, std::size_t depth)>& line);

// The printed outline indents a line by no more than this many levels: by
// then the indentation spans most of the page's width, and more would only
// push the text off the paper. Without it the printout of a chain
// thousands deep is mostly blanks (each blank six bytes of page): in the
// complete hierarchy the chain stands under each of its items, and the page
// grows with the cube of its length, gigabytes for a chain of 2,000.
inline constexpr std::size_t kPrintedLevels = 32;

// The length of one node's line, and the line appended to a text.
std::uint64_t OutlineLineSize(const forms::Node& node, std::size_t depth);
void AppendOutlineLine(std::string& text, const forms::Node& node, std::size_t depth);

// The whole outline handed over in pieces of about 64 KB, cut between its
// lines, each line indented by no more than `most_levels`: the outline is
// never whole in memory, and a line no longer than its capped indentation
// and its text.
void WriteHierarchyOutline(const forms::TreeView& tree, const OutlineText::Pieces& out, std::size_t most_levels);

}
