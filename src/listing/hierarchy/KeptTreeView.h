#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace forms {
class Node;
class TreeView;
}

namespace listing {

// What the user sees of the hierarchy window's tree, kept across a build
// that places nodes anew: the nodes open and the node chosen, each known by
// its item and the item of the root it stands under. A node's key numbers
// its root, and after a build the roots may stand in another order (an
// item added or gone among them).
class KeptTreeView {
public:
    // The whole tree.
    explicit KeptTreeView(const forms::TreeView& tree);
    // The branches of these roots only (the rest of the tree stays as it
    // is), and the chosen node wherever it stands.
    KeptTreeView(const forms::TreeView& tree, const std::vector<forms::Node*>& roots);

    // Opens again, and chooses again, the nodes of the tree at the same
    // places; a place the tree no longer has is left out. No event runs;
    // the chosen node is scrolled into sight.
    void restore(forms::TreeView& tree) const;

private:
    using Place = std::pair<std::string, std::string>; // the root's tag, the node's tag
    void keep_open_below(const forms::Node& root);

    std::vector<Place> m_open;
    std::optional<Place> m_chosen;
};

}
