#pragma once

#include "qtview/ControlView.h"

#include <QTreeView>

namespace forms {
class Node;
class TreeView;
}

namespace qtview {

class NodeModel;

// A tree view that can be told to lay out its rows anew before it next
// draws, so that the expansions set meanwhile cost no layout each.
class NodeTreeView : public QTreeView {
public:
    using QTreeView::QTreeView;
    void lay_out_later() { scheduleDelayedItemsLayout(); }
};

// A tree view with its image list, over a model of its nodes. A click on a
// node goes to the model (NodeClick, Click), a click on a node's arrow or a
// double click expands or collapses it (Expand, Collapse); the view shows
// the model's selection and expansion.
class TreeControlView : public ControlView {
public:
    TreeControlView(FormWindow& window, forms::TreeView& tree);

    QTreeView* tree_view() const { return m_view; }
    NodeModel* nodes() const { return m_nodes; }

private:
    void sync_kind(forms::Property property) override;
    bool mouse_pressed(QMouseEvent& event) override;
    bool mouse_released(QMouseEvent&) override { return true; }
    bool mouse_double_clicked(QMouseEvent& event) override;
    void apply_expansion();
    void apply_selection();
    forms::Node* node_at(QMouseEvent& event, bool* on_arrow) const;

    forms::TreeView& m_tree;
    NodeTreeView* m_view;
    NodeModel* m_nodes;
};

}
