#pragma once

#include "qtview/views/DeferredReset.h"

#include <QAbstractListModel>
#include <QPixmap>

#include <functional>
#include <map>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace forms {
class Node;
class TreeView;
}

namespace qtview {

// The nodes a tree view shows, as one list of rows: every node that can be
// seen (a root, or a node whose ancestors are all expanded) in the order
// shown, each with its depth, which the view draws as indentation. Qt's own
// tree keeps each expanded node in a table of its own and lays the rows out
// by recursion, one level of the call stack for each level of the tree: a
// chain of items thousands deep, expanded, would take it minutes, or end
// the program when the stack runs out. A list of rows costs a few numbers a
// row, however deep.
//
// The rows are taken from the tree when it changed (one walk per burst of
// changes, however many nodes were added); texts and pictures are read from
// the nodes as they are drawn. Rows that stay as they were keep their place:
// an expanded or collapsed node adds or removes only the rows below it.
// While the tree is hidden its changes are only noted: a tree filled out of
// sight (hundreds of thousands of nodes, with the window kept answering
// between batches) is taken in once, when it is shown.
class NodeModel : public QAbstractListModel {
public:
    NodeModel(forms::TreeView& tree, QObject* parent);

    void nodes_changed() { m_reset.mark(); }
    // Told while the tree removes nodes, before they go: when nothing else
    // changes which nodes show until the rows are taken in, their rows are
    // dropped from the rows there are, rather than the rows taken anew
    // from every node shown (millions of them in a tree expanded whole).
    void nodes_removed(const std::unordered_set<const forms::Node*>& nodes);
    void nodes_changed_out_of_sight() { m_reset.hold(); }
    void flush() { m_reset.flush(); }
    bool stale() const { return m_reset.stale(); }
    // Neither stale nor halfway through taking the rows in: every row's
    // node can be read.
    bool settled() const { return !m_reset.stale() && !m_taking; }
    // Told after the rows were taken in.
    std::function<void()> on_refreshed;

    // The node's row; invalid when it is not shown (an ancestor collapsed)
    // or while the rows wait to be taken in. Found without a walk of the
    // rows: the first and the last row and those a page or two around the
    // last one found (where the keys go) are looked at first, and as the
    // rows are in the tree's order, the search halves them.
    QModelIndex index_of(const forms::Node* node) const;
    forms::Node* node_of(const QModelIndex& index) const;
    // How many ancestors the row's node has: 0 for a root.
    int depth_of(const QModelIndex& index) const;
    // The first of the rows indented furthest; invalid without rows.
    QModelIndex deepest() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Row {
        forms::Node* node;
        int depth;
        bool operator==(const Row&) const = default;
    };
    void refresh();
    std::vector<Row> shown_rows() const;
    std::vector<Row> rows_left() const;
    void take_rows(std::vector<Row> rows);
    int search_row(const forms::Node* node) const;
    QPixmap picture_of(const forms::Node& node) const;

    forms::TreeView& m_tree;
    DeferredReset m_reset;
    std::vector<Row> m_rows;
    std::size_t m_deepest = 0;
    bool m_taking = false;
    mutable std::size_t m_last_found = 0;
    std::unordered_set<const forms::Node*> m_removed; // since the rows were taken
    std::uint64_t m_shape_taken = 0;                  // the tree's shape_changes() then
    bool m_retake = false;                            // removals too large to drop row by row
    mutable std::map<std::string, QPixmap> m_pictures;
};

}
