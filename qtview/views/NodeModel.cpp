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
        int row = 0;
        for (forms::Node* node : *nodes) {
            int number = static_cast<int>(entries.size());
            entries.push_back({ node, parent, row++, {} });
            if (parent >= 0)
                entries[static_cast<std::size_t>(parent)].children.push_back(number);
            if (node->children() > 0)
                pending.push_back({ &node->child_nodes(), number });
        }
    }
    return entries;
}

bool NodeModel::same_structure(const std::vector<Entry>& a, const std::vector<Entry>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].node != b[i].node || a[i].parent != b[i].parent || a[i].children != b[i].children)
            return false;
    return true;
}

void NodeModel::refresh()
{
    std::vector<Entry> entries = snapshot();
    if (same_structure(entries, m_entries)) {
        if (on_refreshed)
            on_refreshed(false);
        return;
    }
    beginResetModel();
    m_entries = std::move(entries);
    m_roots.clear();
    m_numbers.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        m_numbers[m_entries[i].node] = static_cast<int>(i);
        if (m_entries[i].parent < 0)
            m_roots.push_back(static_cast<int>(i));
    }
    endResetModel();
    if (on_refreshed)
        on_refreshed(true);
}

QModelIndex NodeModel::index_of(const forms::Node* node) const
{
    auto it = node ? m_numbers.find(node) : m_numbers.end();
    if (it == m_numbers.end())
        return {};
    return createIndex(m_entries[static_cast<std::size_t>(it->second)].row, 0, static_cast<quintptr>(it->second));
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
        if (!entry.children.empty())
            result.push_back(entry.node);
    return result;
}

QModelIndex NodeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const std::vector<int>& rows = parent.isValid() ? m_entries[parent.internalId()].children : m_roots;
    if (row >= static_cast<int>(rows.size()))
        return {};
    return createIndex(row, 0, static_cast<quintptr>(rows[static_cast<std::size_t>(row)]));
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
        return static_cast<int>(m_roots.size());
    return static_cast<int>(m_entries[parent.internalId()].children.size());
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
