#include "qtview/views/TreeControlView.h"

#include "platform/forms/TreeView.h"
#include "qtview/views/NodeModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>

#include <string>
#include <utility>

namespace qtview {

namespace {

// Draws a row as a tree draws its nodes: indented by the node's depth, the
// node's arrow (open or closed) in the last step of the indentation where
// it has children, then its picture and text.
//
// Every row stands as high as a row of text with, where the tree has an
// image list, its picture. The view measures one row for them all,
// sometimes while the nodes are being rebuilt and cannot be read: measured
// from the row's own content, a rebuilt tree's rows could close up over
// their pictures.
class NodeRowDelegate : public QStyledItemDelegate {
public:
    NodeRowDelegate(const forms::TreeView& tree, const NodeModel& nodes, int indent, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_tree(tree)
        , m_nodes(nodes)
        , m_indent(indent)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(row_height(option));
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const forms::Node* node = m_nodes.node_of(index);
        if (!node)
            return;
        const int indentation = m_indent * m_nodes.depth_of(index);
        if (node->children() > 0)
            draw_arrow(painter, option, node->expanded(),
                QRect(option.rect.left() + indentation, option.rect.top(), m_indent, option.rect.height()));
        QStyleOptionViewItem item(option);
        item.rect.setLeft(option.rect.left() + indentation + m_indent);
        QStyledItemDelegate::paint(painter, item, index);
    }

private:
    void draw_arrow(QPainter* painter, const QStyleOptionViewItem& option, bool open, const QRect& place) const
    {
        QStyleOption arrow;
        arrow.rect = place;
        arrow.palette = option.palette;
        arrow.direction = option.direction;
        arrow.state = QStyle::State_Item | QStyle::State_Children | (open ? QStyle::State_Open : QStyle::State_None)
            | (option.state & QStyle::State_Enabled);
        style_of(option)->drawPrimitive(QStyle::PE_IndicatorBranch, &arrow, painter, option.widget);
    }

    static const QStyle* style_of(const QStyleOptionViewItem& option)
    {
        return option.widget ? option.widget->style() : QApplication::style();
    }

    int row_height(const QStyleOptionViewItem& option) const
    {
        QStyleOptionViewItem sample(option);
        sample.features = QStyleOptionViewItem::HasDisplay;
        sample.text = QStringLiteral("Xg");
        if (m_tree.image_list())
            sample.features |= QStyleOptionViewItem::HasDecoration;
        return style_of(option)->sizeFromContents(QStyle::CT_ItemViewItem, &sample, QSize(), option.widget).height();
    }

    const forms::TreeView& m_tree;
    const NodeModel& m_nodes;
    int m_indent;
};

}

TreeControlView::TreeControlView(FormWindow& window, forms::TreeView& tree)
    : ControlView(window, tree)
    , m_tree(tree)
    , m_view(new QTreeView(parent_widget()))
    , m_nodes(new NodeModel(tree, m_view))
    , m_indent(m_view->indentation())
{
    // The rows are one flat list; the delegate indents them.
    m_view->setIndentation(0);
    m_view->setRootIsDecorated(false);
    m_view->setItemsExpandable(false);
    m_view->setHeaderHidden(true);
    m_view->setUniformRowHeights(true);
    m_view->setItemDelegate(new NodeRowDelegate(tree, *m_nodes, m_indent, m_view));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setExpandsOnDoubleClick(false);
    m_view->setModel(m_nodes);
    m_nodes->on_refreshed = [this] {
        Mirroring mirroring(*this);
        apply_selection();
        m_view->viewport()->update();
    };
    adopt(m_view);
    watch(m_view->viewport());
}

QRect TreeControlView::node_rect(const forms::Node* node) const
{
    const QModelIndex index = m_nodes->index_of(node);
    return index.isValid() ? text_rect(index) : QRect();
}

QRect TreeControlView::text_rect(const QModelIndex& row) const
{
    QRect rect = m_view->visualRect(row);
    rect.setLeft(rect.left() + m_indent * (m_nodes->depth_of(row) + 1));
    return rect;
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
        if (m_tree.visible() && std::exchange(m_scroll_when_shown, false))
            scroll_to_node_to_show();
        break;
    case forms::Property::Scroll:
        // A hidden tree takes its rows in once, when it shows (NodeModel).
        if (m_tree.visible())
            scroll_to_node_to_show();
        else
            m_scroll_when_shown = true;
        break;
    case forms::Property::Selection:
        m_nodes->flush();
        apply_selection();
        break;
    default:
        break;
    }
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

void TreeControlView::scroll_to_node_to_show()
{
    m_nodes->flush();
    const QModelIndex index = m_nodes->index_of(m_tree.node_to_show());
    if (index.isValid())
        m_view->scrollTo(index);
}

forms::Node* TreeControlView::node_at(QMouseEvent& event, bool* on_arrow) const
{
    m_nodes->flush();
    QPoint at = m_view->viewport()->mapFromGlobal(event.globalPosition().toPoint());
    QModelIndex index = m_view->indexAt(at);
    forms::Node* node = m_nodes->node_of(index);
    if (on_arrow)
        *on_arrow = node && at.x() < text_rect(index).left();
    return node;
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
