#include "listing/hierarchy/KeptTreeView.h"

#include "listing/ItemTree.h"
#include "platform/forms/TreeView.h"
#include "platform/vb/Error.h"

namespace listing {

namespace {

// The node of the item under the root of the item, in a tree where each
// item stands at most once under each root (a node's key is the number of
// its root, a colon and its item).
forms::Node* node_at(const forms::TreeView& tree, const std::string& rootTag, const std::string& tag)
{
    for (const forms::Node* root : tree.tagged(rootTag))
        if (!root->parent())
            return tree.find(root->key().substr(0, root->key().find(':')) + ":" + tag);
    return nullptr;
}

}

KeptTreeView::KeptTreeView(const forms::TreeView& tree)
    : KeptTreeView(tree, tree.roots())
{
}

KeptTreeView::KeptTreeView(const forms::TreeView& tree, const std::vector<forms::Node*>& roots)
{
    for (const forms::Node* root : roots)
        keep_open_below(*root);
    if (const forms::Node* chosen = tree.selected_item())
        m_chosen = Place { chosen->root()->tag(), chosen->tag() };
}

void KeptTreeView::keep_open_below(const forms::Node& root)
{
    std::vector<const forms::Node*> waiting { &root };
    while (!waiting.empty()) {
        const forms::Node& node = *waiting.back();
        waiting.pop_back();
        if (node.expanded())
            m_open.emplace_back(root.tag(), node.tag());
        for (const forms::Node* child : node.child_nodes())
            waiting.push_back(child);
    }
}

void KeptTreeView::restore(forms::TreeView& tree) const
{
    for (const Place& place : m_open)
        if (forms::Node* node = node_at(tree, place.first, place.second))
            vb::skip_on_error([&] { node->set_expanded(true); });
    if (!m_chosen)
        return;
    if (forms::Node* chosen = node_at(tree, m_chosen->first, m_chosen->second)) {
        vb::skip_on_error([&] { tree.set_selected_item(chosen); });
        vb::skip_on_error([&] { ShowSelectedPlace(tree); });
    }
}

}
