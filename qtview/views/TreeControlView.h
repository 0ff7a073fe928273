#pragma once

#include "qtview/ControlView.h"

#include <QTreeView>

namespace forms {
class Node;
class TreeView;
}

namespace qtview {

class NodeModel;

// A tree view with its image list, over the rows of its shown nodes
// (NodeModel): each row is drawn indented by its node's depth, with the
// node's arrow where it has children. A click on a node goes to the model
// (NodeClick, Click), a click on a node's arrow (or left of it) or a double
// click expands or collapses it (Expand, Collapse); the rows follow the
// model's expansion, and the view shows the model's selection and scrolls
// to the node that EnsureVisible asks for. The keys are the model's, as
// every control's are.
//
// Rows wider than the tree (deep ones, long texts) scroll sideways: the
// rows are as wide as the widest row seen since they last changed (the
// rows shown, the selected row and the row indented furthest), measured as
// they come into sight, as a tree of millions of rows could not be measured
// row by row at every change. The selected row is scrolled into sight,
// sideways too.
class TreeControlView : public ControlView {
public:
    TreeControlView(FormWindow& window, forms::TreeView& tree);

    QTreeView* tree_view() const { return m_view; }
    NodeModel* nodes() const { return m_nodes; }
    // Where the node's picture and text are drawn in the view's viewport,
    // right of its indentation and arrow; empty when it is not shown.
    QRect node_rect(const forms::Node* node) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync_kind(forms::Property property) override;
    bool mouse_pressed(QMouseEvent& event) override;
    bool mouse_released(QMouseEvent&) override { return true; }
    bool mouse_double_clicked(QMouseEvent& event) override;
    void clicked(const std::function<void()>& call);
    QRect text_rect(const QModelIndex& row) const;
    // Sideways: whether a row whose start is out of sight is scrolled to;
    // not for a row clicked, nor when the rows change around the selection.
    void apply_selection(bool sideways);
    void scroll_to_node_to_show();
    void tell_assistive_tools(const QModelIndex& row);
    void bring_into_sight(const QModelIndex& row, bool sideways);
    void show_row(int row);
    void show_sideways(const QModelIndex& row);
    QRect row_rect(const QModelIndex& row) const;
    int row_height() const;
    void fit_width();
    int row_width(const QModelIndex& row) const;
    forms::Node* node_at(QMouseEvent& event, bool* on_arrow) const;

    forms::TreeView& m_tree;
    QTreeView* m_view;
    NodeModel* m_nodes;
    int m_indent;
    bool m_scroll_when_shown = false; // EnsureVisible while the tree was hidden
    int m_widest = 0; // of the rows measured since the rows last changed
    bool m_fitting = false;
    bool m_clicking = false;
};

}
