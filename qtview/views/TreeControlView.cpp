#include "qtview/views/TreeControlView.h"

#include "platform/forms/ImageList.h"
#include "platform/forms/TreeView.h"
#include "qtview/views/NodeModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <utility>
#include <vector>

namespace qtview {

namespace {

constexpr std::size_t kChangesLaidOutOneByOne = 64;

// Every row of a tree stands as high as a row of text with, where the tree
// has an image list, its picture. The view measures one row for them all,
// sometimes while the nodes are being rebuilt and cannot be read: measured
// from the row's own content, a rebuilt tree's rows could close up over
// their pictures.
class UniformRowDelegate : public QStyledItemDelegate {
public:
    UniformRowDelegate(const forms::TreeView& tree, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_tree(tree)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(row_height(option));
        return size;
    }

private:
    int row_height(const QStyleOptionViewItem& option) const
    {
        QStyleOptionViewItem sample(option);
        sample.features = QStyleOptionViewItem::HasDisplay;
        sample.text = QStringLiteral("Xg");
        if (m_tree.image_list())
            sample.features |= QStyleOptionViewItem::HasDecoration;
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &sample, QSize(), widget).height();
    }

    const forms::TreeView& m_tree;
};

}

TreeControlView::TreeControlView(FormWindow& window, forms::TreeView& tree)
    : ControlView(window, tree)
    , m_tree(tree)
    , m_view(new NodeTreeView(parent_widget()))
    , m_nodes(new NodeModel(tree, m_view))
{
    m_view->setHeaderHidden(true);
    m_view->setUniformRowHeights(true);
    m_view->setItemDelegate(new UniformRowDelegate(tree, m_view));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setExpandsOnDoubleClick(false);
    m_view->setModel(m_nodes);
    m_nodes->on_refreshed = [this](bool) {
        Mirroring mirroring(*this);
        apply_expansion();
        apply_selection();
        m_view->viewport()->update();
    };
    adopt(m_view);
    watch(m_view->viewport());
}

void TreeControlView::sync_kind(forms::Property property)
{
    switch (property) {
    case forms::Property::Items:
        if (m_tree.visible())
            m_nodes->nodes_changed();
        else
            m_nodes->nodes_changed_out_of_sight();
        break;
    case forms::Property::Visible:
        // Taken in before the view draws its first rows.
        if (m_tree.visible())
            m_nodes->flush();
        break;
    case forms::Property::Selection:
        m_nodes->flush();
        apply_selection();
        break;
    default:
        break;
    }
}

void TreeControlView::apply_expansion()
{
    std::vector<std::pair<QModelIndex, bool>> changes;
    for (forms::Node* node : m_nodes->parents()) {
        QModelIndex index = m_nodes->index_of(node);
        if (m_view->isExpanded(index) != node->expanded())
            changes.emplace_back(index, node->expanded());
    }
    // The view lays out its rows again for each node it expands or
    // collapses once it has laid them out: expand all over a tree of half a
    // million nodes would take minutes. Many changes are taken at once by
    // one layout of the whole tree.
    if (changes.size() > kChangesLaidOutOneByOne)
        m_view->lay_out_later();
    for (const auto& [index, expanded] : changes)
        m_view->setExpanded(index, expanded);
}

void TreeControlView::apply_selection()
{
    QModelIndex index = m_nodes->index_of(m_tree.selected_item());
    if (!index.isValid()) {
        m_view->selectionModel()->clear();
        return;
    }
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_view->scrollTo(index);
}

forms::Node* TreeControlView::node_at(QMouseEvent& event, bool* on_arrow) const
{
    m_nodes->flush();
    QPoint at = m_view->viewport()->mapFromGlobal(event.globalPosition().toPoint());
    QModelIndex index = m_view->indexAt(at);
    if (on_arrow)
        *on_arrow = index.isValid() && at.x() < m_view->visualRect(index).left();
    return m_nodes->node_of(index);
}

bool TreeControlView::mouse_pressed(QMouseEvent& event)
{
    bool on_arrow = false;
    forms::Node* node = node_at(event, &on_arrow);
    if (!node || event.button() != Qt::LeftButton) {
        ControlView::mouse_released(event); // MouseDown and MouseUp with the button
        return true;
    }
    if (on_arrow)
        to_model([&] { m_tree.user_toggle(*node); });
    else
        to_model([&] { m_tree.user_click_node(*node); });
    return true;
}

// The window system expands or collapses a node that is double-clicked.
bool TreeControlView::mouse_double_clicked(QMouseEvent& event)
{
    bool on_arrow = false;
    forms::Node* node = node_at(event, &on_arrow);
    if (!node || on_arrow)
        return true;
    // The handlers may remove the node; it is found again by key or index,
    // never through the old pointer.
    std::string key = node->key();
    int number = node->index();
    to_model([&] {
        m_tree.user_dbl_click_node(*node);
        bool still_there = key.empty() ? number <= m_tree.count() && &m_tree.node(number) == node
                                       : m_tree.find(key) == node;
        if (still_there)
            m_tree.user_toggle(*node);
    });
    return true;
}

}
