#pragma once

// Steps through a tree's nodes from one to the next, in the order a tree
// shows them (a node, then the nodes below it, then its next sibling),
// without a list of them and without recursion: a tree can hold millions of
// nodes, and chains thousands deep. A step costs at most the tree's depth.
// Private to the forms folder.

#include "platform/forms/TreeView.h"

namespace forms::tree_walk {

// The last node shown at or below NODE: down its last children for as long
// as they are expanded.
inline Node* last_shown_from(Node& node)
{
    Node* at = &node;
    while (at->expanded() && at->children() > 0)
        at = at->child_nodes().back();
    return at;
}

// The row shown below NODE's and every row shown under it: the next sibling
// of the node or of its nearest ancestor that has one; nullptr at the end.
inline Node* next_past_shown_below(const Node& node)
{
    for (const Node* at = &node; at; at = at->parent())
        if (Node* next = at->next())
            return next;
    return nullptr;
}

// The row shown below NODE's, nullptr below the last row: its first child
// when it is expanded, else the next sibling of the node or of its nearest
// ancestor that has one. A node marked expanded with no children (expand
// all marks every node) shows nothing below it.
inline Node* next_shown(const Node& node)
{
    if (node.expanded() && node.children() > 0)
        return node.child();
    return next_past_shown_below(node);
}

// The row shown above NODE's, nullptr above the first row.
inline Node* previous_shown(const Node& node)
{
    if (Node* previous = node.previous())
        return last_shown_from(*previous);
    return node.parent();
}

// The node after NODE among TOP and every node below it, shown or not;
// nullptr after the last.
inline Node* next_below(const Node& node, const Node& top)
{
    if (node.children() > 0)
        return node.child();
    for (const Node* at = &node; at != &top; at = at->parent())
        if (Node* next = at->next())
            return next;
    return nullptr;
}

}
