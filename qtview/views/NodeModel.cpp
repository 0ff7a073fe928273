#include "qtview/views/NodeModel.h"

#include "platform/forms/ImageList.h"
#include "platform/forms/TreeView.h"
#include "qtview/Convert.h"

#include <QIcon>

namespace qtview {

NodeModel::NodeModel(forms::TreeView& tree, QObject* parent)
    : QAbstractItemModel(parent)
    , m_tree(tree)
    , m_reset(*this, [this] { refresh(); })
{
    refresh();
}

std::vector<NodeModel::Entry> NodeModel::snapshot() const
{
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(m_tree.count()));
    std::vector<std::pair<const std::vector<forms::Node*>*, int>> pending { { &m_tree.roots(), -1 } };
    while (!pending.empty()) {
        auto [nodes, parent] = pending.back();
        pending.pop_back();
        if (parent >= 0) {
            Entry& owner = entries[static_cast<std::size_t>(parent)];
            owner.first_child = static_cast<int>(entries.size());
            owner.children = static_cast<int>(nodes->size());
        }
        int row = 0;
        for (forms::Node* node : *nodes) {
            const int number = static_cast<int>(entries.size());
            entries.push_back({ node, parent, row++, 0, 0 });
            if (node->children() > 0)
                pending.push_back({ &node->child_nodes(), number });
        }
    }
    return entries;
}

void NodeModel::refresh()
{
    std::vector<Entry> entries = snapshot();
    if (entries == m_entries) {
        if (on_refreshed)
            on_refreshed(false);
        return;
    }
    beginResetModel();
    m_entries = std::move(entries);
    m_roots = static_cast<int>(m_tree.roots().size());
    endResetModel();
    if (on_refreshed)
        on_refreshed(true);
}

// Found from the top down: its root's row, then its row among the children
// of each node on the way.
int NodeModel::number_of(const forms::Node* node) const
{
    std::vector<const forms::Node*> chain;
    for (; node; node = node->parent())
        chain.push_back(node);
    int number = -1;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const std::size_t row = (*it)->position();
        const Entry* owner = number < 0 ? nullptr : &m_entries[static_cast<std::size_t>(number)];
        const std::size_t rows = static_cast<std::size_t>(owner ? owner->children : m_roots);
        if (row >= rows)
            return -1;
        number = (owner ? owner->first_child : 0) + static_cast<int>(row);
        if (m_entries[static_cast<std::size_t>(number)].node != *it)
            return -1; // a node added or moved since the snapshot
    }
    return number;
}

QModelIndex NodeModel::index_of(const forms::Node* node) const
{
    const int number = node ? number_of(node) : -1;
    if (number < 0)
        return {};
    return createIndex(m_entries[static_cast<std::size_t>(number)].row, 0, static_cast<quintptr>(number));
}

forms::Node* NodeModel::node_of(const QModelIndex& index) const
{
    if (!index.isValid() || m_reset.stale())
        return nullptr; // a node in the snapshot may be gone until the refresh
    return m_entries[index.internalId()].node;
}

std::vector<forms::Node*> NodeModel::parents() const
{
    std::vector<forms::Node*> result;
    for (const Entry& entry : m_entries)
        if (entry.children > 0)
            result.push_back(entry.node);
    return result;
}

QModelIndex NodeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const Entry* owner = parent.isValid() ? &m_entries[parent.internalId()] : nullptr;
    if (row >= (owner ? owner->children : m_roots))
        return {};
    return createIndex(row, 0, static_cast<quintptr>((owner ? owner->first_child : 0) + row));
}

QModelIndex NodeModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    int parent = m_entries[index.internalId()].parent;
    if (parent < 0)
        return {};
    return createIndex(m_entries[static_cast<std::size_t>(parent)].row, 0, static_cast<quintptr>(parent));
}

int NodeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_roots;
    return m_entries[parent.internalId()].children;
}

int NodeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant NodeModel::data(const QModelIndex& index, int role) const
{
    forms::Node* node = node_of(index);
    if (!node)
        return {};
    if (role == Qt::DisplayRole)
        return qstr(node->text());
    if (role == Qt::DecorationRole) {
        QPixmap picture = picture_of(*node);
        // An icon is drawn at the view's icon size, whatever the picture's.
        return picture.isNull() ? QVariant() : QVariant(QIcon(picture));
    }
    return {};
}

QPixmap NodeModel::picture_of(const forms::Node& node) const
{
    forms::ImageList* images = m_tree.image_list();
    if (node.image().empty() || !images || !images->contains(node.image()))
        return {};
    const std::string& path = images->picture(node.image()).path();
    auto it = m_pictures.find(path);
    if (it == m_pictures.end())
        it = m_pictures.emplace(path, QPixmap(qstr(path))).first;
    return it->second;
}

}
