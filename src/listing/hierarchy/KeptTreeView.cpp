#include "listing/hierarchy/KeptTreeView.h"

#include "listing/ItemTree.h"
#include "platform/forms/TreeView.h"
#include "platform/vb/Error.h"

#include <unordered_map>

namespace listing {

namespace {

// A node's key begins with its root's number and a colon.
std::string root_number(const forms::Node& node) { return node.key().substr(0, node.key().find(':')); }

}

KeptTreeView::KeptTreeView(const forms::TreeView& tree)
{
    std::unordered_map<std::string, std::string> rootTags; // by number
    for (const forms::Node* root : tree.roots())
        rootTags[root_number(*root)] = root->tag();
    const auto place_of = [&](const forms::Node& node) { return Place { rootTags[root_number(node)], node.tag() }; };
    for (int i = 1; i <= tree.count(); ++i)
        if (const forms::Node& node = tree.node(i); node.expanded())
            m_open.push_back(place_of(node));
    if (const forms::Node* chosen = tree.selected_item())
        m_chosen = place_of(*chosen);
}

void KeptTreeView::restore(forms::TreeView& tree) const
{
    std::unordered_map<std::string, std::string> rootNumbers; // by tag
    for (const forms::Node* root : tree.roots())
        rootNumbers.emplace(root->tag(), root_number(*root));
    const auto node_at = [&](const Place& place) -> forms::Node* {
        const auto root = rootNumbers.find(place.first);
        return root == rootNumbers.end() ? nullptr : tree.find(root->second + ":" + place.second);
    };
    for (const Place& place : m_open)
        if (forms::Node* node = node_at(place))
            vb::skip_on_error([&] { node->set_expanded(true); });
    if (!m_chosen)
        return;
    if (forms::Node* chosen = node_at(*m_chosen)) {
        vb::skip_on_error([&] { tree.set_selected_item(chosen); });
        vb::skip_on_error([&] { ShowSelectedPlace(tree); });
    }
}

}
