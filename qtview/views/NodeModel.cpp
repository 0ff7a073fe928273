#include "qtview/views/NodeModel.h"

#include "platform/forms/ImageList.h"
#include "platform/forms/TreeView.h"
#include "qtview/Convert.h"

#include <QIcon>

#include <algorithm>

namespace qtview {

NodeModel::NodeModel(forms::TreeView& tree, QObject* parent)
    : QAbstractListModel(parent)
    , m_tree(tree)
    , m_reset(*this, [this] { refresh(); })
{
    refresh();
}

// Depth first, with a stack of its own: trees can be thousands of levels
// deep.
std::vector<NodeModel::Row> NodeModel::shown_rows() const
{
    // About as many rows as before: a tree of millions of rows grows its
    // list once rather than by doubling, page by page.
    std::vector<Row> rows;
    rows.reserve(m_rows.size() + m_rows.size() / 8);
    std::vector<Row> pending;
    for (auto it = m_tree.roots().rbegin(); it != m_tree.roots().rend(); ++it)
        pending.push_back({ *it, 0 });
    while (!pending.empty()) {
        const Row row = pending.back();
        pending.pop_back();
        rows.push_back(row);
        if (!row.node->expanded())
            continue;
        const auto& children = row.node->child_nodes();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back({ *it, row.depth + 1 });
    }
    return rows;
}

void NodeModel::nodes_removed(const std::unordered_set<const forms::Node*>& nodes)
{
    if (m_retake || m_tree.shape_changes() != m_shape_taken)
        return; // the rows are taken anew anyway
    // A large part of what is shown going (a bulk delete of a category):
    // the rows are sooner taken anew from the nodes that stay than each
    // row going looked up among those removed.
    if (m_removed.size() + nodes.size() > m_rows.size() / 8) {
        m_retake = true;
        m_removed.clear();
        return;
    }
    m_removed.insert(nodes.begin(), nodes.end());
}

std::vector<NodeModel::Row> NodeModel::rows_left() const
{
    std::vector<Row> rows;
    rows.reserve(m_rows.size());
    for (const Row& row : m_rows)
        if (m_removed.count(row.node) == 0)
            rows.push_back(row);
    return rows;
}

void NodeModel::refresh()
{
    m_taking = true;
    const bool only_removals = !m_retake && m_tree.shape_changes() == m_shape_taken;
    take_rows(only_removals ? rows_left() : shown_rows());
    m_removed.clear();
    m_retake = false;
    m_shape_taken = m_tree.shape_changes();
    m_taking = false;
    const auto deepest = std::max_element(
        m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) { return a.depth < b.depth; });
    m_deepest = static_cast<std::size_t>(deepest - m_rows.begin());
    if (on_refreshed)
        on_refreshed();
}

// Only the rows between the unchanged ones at the start and at the end are
// replaced, so that the view keeps its place and its current row.
void NodeModel::take_rows(std::vector<Row> rows)
{
    const std::size_t shorter = std::min(rows.size(), m_rows.size());
    std::size_t same_start = 0;
    while (same_start < shorter && rows[same_start] == m_rows[same_start])
        ++same_start;
    std::size_t same_end = 0;
    while (same_end < shorter - same_start
        && rows[rows.size() - 1 - same_end] == m_rows[m_rows.size() - 1 - same_end])
        ++same_end;
    const auto first = static_cast<int>(same_start);
    if (m_rows.size() > same_start + same_end) {
        beginRemoveRows({}, first, static_cast<int>(m_rows.size() - same_end) - 1);
        m_rows.erase(m_rows.begin() + first, m_rows.end() - static_cast<std::ptrdiff_t>(same_end));
        endRemoveRows();
    }
    if (rows.size() > same_start + same_end) {
        beginInsertRows({}, first, static_cast<int>(rows.size() - same_end) - 1);
        m_rows = std::move(rows);
        endInsertRows();
    }
}

namespace {

int depth_of_node(const forms::Node* node)
{
    int depth = 0;
    for (const forms::Node* at = node->parent(); at; at = at->parent())
        ++depth;
    return depth;
}

// Whether node A comes before node B in the order a tree shows its nodes
// (a node, the nodes below it, its next sibling), given their depths: from
// the ancestors of both at one depth up to the first two that are
// siblings. Costs the depth of the deeper node.
bool comes_before(const forms::Node* a, int a_depth, const forms::Node* b, int b_depth)
{
    const forms::Node* x = a;
    const forms::Node* y = b;
    for (; a_depth > b_depth; --a_depth)
        x = x->parent();
    for (; b_depth > a_depth; --b_depth)
        y = y->parent();
    if (x == y)
        return x == a && a != b; // one holds the other: the holder comes first
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    return x->position() < y->position();
}

}

QModelIndex NodeModel::index_of(const forms::Node* node) const
{
    if (!node || m_reset.stale())
        return {}; // the rows may hold nodes that are gone until the refresh
    const int row = search_row(node);
    return row < 0 ? QModelIndex() : index(row);
}

// The rows a page or two around the last row found, and the first and the
// last row, are where the keys go; the rest is searched by halves.
int NodeModel::search_row(const forms::Node* node) const
{
    constexpr std::size_t kNear = 256;
    if (m_rows.empty())
        return -1;
    const auto found = [this](std::size_t at) {
        m_last_found = at;
        return static_cast<int>(at);
    };
    if (m_rows.front().node == node)
        return found(0);
    if (m_rows.back().node == node)
        return found(m_rows.size() - 1);
    const std::size_t near_end = std::min(m_rows.size(), m_last_found + kNear + 1);
    for (std::size_t at = m_last_found > kNear ? m_last_found - kNear : 0; at < near_end; ++at)
        if (m_rows[at].node == node)
            return found(at);
    const int depth = depth_of_node(node);
    const auto row = std::partition_point(m_rows.begin(), m_rows.end(),
        [&](const Row& shown) { return comes_before(shown.node, shown.depth, node, depth); });
    if (row == m_rows.end() || row->node != node)
        return -1;
    return found(static_cast<std::size_t>(row - m_rows.begin()));
}

QModelIndex NodeModel::deepest() const
{
    return m_rows.empty() ? QModelIndex() : index(static_cast<int>(m_deepest));
}

forms::Node* NodeModel::node_of(const QModelIndex& index) const
{
    if (!index.isValid() || m_reset.stale())
        return nullptr; // a node in the rows may be gone until the refresh
    return m_rows[static_cast<std::size_t>(index.row())].node;
}

int NodeModel::depth_of(const QModelIndex& index) const
{
    return index.isValid() ? m_rows[static_cast<std::size_t>(index.row())].depth : 0;
}

int NodeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

Qt::ItemFlags NodeModel::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemNeverHasChildren;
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
