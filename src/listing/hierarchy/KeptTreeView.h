#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace forms {
class TreeView;
}

namespace listing {

// What the user sees of the hierarchy window's tree, kept across a build
// that makes the tree anew: the nodes open and the node chosen, each known
// by its item and the item of the root it stands under. A node's key
// numbers its root, and after the build the roots may stand in another
// order (an item added or gone among them).
class KeptTreeView {
public:
    explicit KeptTreeView(const forms::TreeView& tree);

    // Opens again, and chooses again, the nodes of the new tree at the
    // same places; a place the tree no longer has is left out. No event
    // runs; the chosen node is scrolled into sight.
    void restore(forms::TreeView& tree) const;

private:
    using Place = std::pair<std::string, std::string>; // the root's tag, the node's tag
    std::vector<Place> m_open;
    std::optional<Place> m_chosen;
};

}
