#pragma once

#include "qtview/views/DeferredReset.h"

#include <QAbstractItemModel>
#include <QPixmap>

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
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
// expansion), the snapshot stays and the view keeps its place.
class NodeModel : public QAbstractItemModel {
public:
    NodeModel(forms::TreeView& tree, QObject* parent);

    void nodes_changed() { m_reset.mark(); }
    void flush() { m_reset.flush(); }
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
    struct Entry {
        forms::Node* node;
        int parent; // entry number, -1 at the top
        int row;
        std::vector<int> children;
    };
    void refresh();
    std::vector<Entry> snapshot() const;
    static bool same_structure(const std::vector<Entry>& a, const std::vector<Entry>& b);
    QPixmap picture_of(const forms::Node& node) const;

    forms::TreeView& m_tree;
    DeferredReset m_reset;
    std::vector<Entry> m_entries;
    std::vector<int> m_roots;
    std::unordered_map<const forms::Node*, int> m_numbers;
    mutable std::map<std::string, QPixmap> m_pictures;
};

}
