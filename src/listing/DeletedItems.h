#pragma once

#include <string>

namespace forms {
class Node;
}

namespace listing {

// The item identifier a tree node's text begins with: the text before its
// first colon, trimmed.
std::string NodeItemId(const forms::Node& node);

// Another copy of the program may have deleted a node's item since the tree
// was built. Whether the node's item is still stored; when it is not, the
// user is told "Equipment ID <id> does not exist." ("ID Not Found") rather
// than shown an empty card or nothing at all, and the tree no longer shows
// the node: its parent, or else a neighbour, is selected in its place and
// scrolled into sight (no NodeClick: nothing more is opened), and the count
// of children a parent's text ends in goes down by one. A lookup that
// failed has been reported (KD122) and leaves the node where it is.
bool NodeItemStillStored(forms::Node& node);

}
