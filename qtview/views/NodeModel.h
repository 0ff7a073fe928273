#pragma once

#include "qtview/views/DeferredReset.h"

#include <QAbstractItemModel>
#include <QPixmap>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace forms {
class Node;
class TreeView;
}

namespace qtview {

// The nodes of a tree view as a Qt item model. The structure is a snapshot
// taken when the tree changed (one walk per burst of changes, however many
// nodes were added); texts and pictures are read from the nodes as they
// are drawn. When a change left the structure as it was (a text, an
// expansion), the snapshot stays and the view keeps its place. While the
// tree is hidden its changes are only noted: a tree filled out of sight
// (hundreds of thousands of nodes, with the window kept answering between
// batches) is taken in once, when it is shown.
class NodeModel : public QAbstractItemModel {
public:
    NodeModel(forms::TreeView& tree, QObject* parent);

    void nodes_changed() { m_reset.mark(); }
    void nodes_changed_out_of_sight() { m_reset.hold(); }
    void flush() { m_reset.flush(); }
    bool stale() const { return m_reset.stale(); }
    // Told after a refresh; `restructured` when the rows were rebuilt.
    std::function<void(bool restructured)> on_refreshed;

    QModelIndex index_of(const forms::Node* node) const;
    forms::Node* node_of(const QModelIndex& index) const;
    // Every node in the snapshot that has children, for mirroring expansion.
    std::vector<forms::Node*> parents() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    // One node of the snapshot. Siblings stand next to each other, so a
    // node's children are a run of entries: a few numbers per node, however
    // large the tree.
    struct Entry {
        forms::Node* node;
        int parent; // entry number, -1 at the top
        int row;
        int first_child;
        int children;
        bool operator==(const Entry&) const = default;
    };
    void refresh();
    std::vector<Entry> snapshot() const;
    int number_of(const forms::Node* node) const;
    QPixmap picture_of(const forms::Node& node) const;

    forms::TreeView& m_tree;
    DeferredReset m_reset;
    std::vector<Entry> m_entries;
    int m_roots = 0; // the first entries
    mutable std::map<std::string, QPixmap> m_pictures;
};

}
