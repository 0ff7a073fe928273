#include "listing/DeletedItemNodes.h"

#include "items/IsItemIdFree.h"
#include "platform/forms/Driver.h"
#include "platform/forms/TreeView.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace listing {

namespace {

using vb::skip_on_error;

// The parent keeps the removed node's branch in sight; a top-level node
// gives its place to the node after it, or to the one before it.
forms::Node* taking_the_place_of(const forms::Node& node)
{
    if (forms::Node* parent = node.parent())
        return parent;
    if (forms::Node* next = node.next())
        return next;
    return node.previous();
}

// A parent's text ends in its count of children, which the removal lowers;
// a parent left with none has no count.
void recount_children(forms::Node& parent, int before)
{
    const std::string count = " (" + std::to_string(before) + ")";
    if (!parent.text().ends_with(count))
        return;
    std::string text = parent.text().substr(0, parent.text().size() - count.size());
    if (parent.children() > 0)
        text += " (" + std::to_string(parent.children()) + ")";
    parent.set_text(text);
}

void remove_node(forms::Node& node)
{
    forms::TreeView& tree = node.tree();
    forms::Node* place = taking_the_place_of(node);
    forms::Node* parent = node.parent();
    const int siblings = parent ? parent->children() : 0;
    skip_on_error([&] { tree.remove(node); });
    if (parent)
        skip_on_error([&] { recount_children(*parent, siblings); });
    if (!place)
        return;
    skip_on_error([&] { tree.set_selected_item(place); });
    skip_on_error([&] { place->shown_self_or_ancestor().ensure_visible(); });
}

}

std::string NodeItemId(const forms::Node& node)
{
    return vb::Trim(node.text().substr(0, node.text().find(':')));
}

bool NodeItemStillStored(forms::Node& node)
{
    const std::string id = NodeItemId(node);
    switch (items::LookUpItemId(vb::UCase(id))) {
    case items::ItemIdLookup::Taken:
        return true;
    case items::ItemIdLookup::Failed:
        return false;
    case items::ItemIdLookup::Free:
        break;
    }
    // Gone before the box shows, so that nothing the box lets run meets it.
    remove_node(node);
    skip_on_error([&] {
        forms::MsgBox("Equipment ID " + id + " does not exist.", forms::vbOKOnly | forms::vbCritical, "ID Not Found");
    });
    return false;
}

}
