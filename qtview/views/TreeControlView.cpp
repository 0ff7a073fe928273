#include "qtview/views/TreeControlView.h"

#include "platform/forms/TreeView.h"
#include "qtview/Convert.h"
#include "qtview/views/NodeModel.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>

#include <algorithm>
#include <string>
#include <utility>

namespace qtview {

namespace {

// Draws a row as a tree draws its nodes: indented by the node's depth, the
// node's arrow (open or closed) in the last step of the indentation where
// it has children, then its picture and text.
//
// Every row stands as high as the model says a row of the tree is (a line
// of its font's text and, where the tree has an image list, its picture),
// so that a page of rows is the page the model moves by. The view measures
// one row for them all, sometimes while the nodes are being rebuilt and
// cannot be read: measured from the row's own content, a rebuilt tree's
// rows could close up over their pictures.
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
        size.setHeight(to_px_y(m_tree.row_height()));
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
    // The rows' one column is as wide as the widest row, at least as wide
    // as the tree; the view scrolls sideways over what does not fit.
    m_view->header()->setStretchLastSection(false);
    m_view->header()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Down the rows it scrolls a row at a time, so that the first row in
    // sight is the vertical bar's value (see row_rect).
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_view->setUniformRowHeights(true);
    m_view->setItemDelegate(new NodeRowDelegate(tree, *m_nodes, m_indent, m_view));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setExpandsOnDoubleClick(false);
    // The rows are scrolled here alone (apply_selection). Left to itself,
    // the view scrolls to its current row whenever it moves that row, as it
    // does when a collapse removes it: it puts the start of the one wide
    // column in sight, far left of rows scrolled to sideways, where no row
    // of a deep tree is drawn.
    m_view->setAutoScroll(false);
    m_view->setModel(m_nodes);
    m_nodes->on_refreshed = [this] {
        Mirroring mirroring(*this);
        m_widest = 0;
        apply_selection(false);
        fit_width();
        m_view->viewport()->update();
    };
    QObject::connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fit_width(); });
    adopt(m_view);
    watch(m_view->viewport());
}

bool TreeControlView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_view->viewport() && !detached())
        fit_width();
    return ControlView::eventFilter(watched, event);
}

QRect TreeControlView::node_rect(const forms::Node* node) const
{
    const QModelIndex index = m_nodes->index_of(node);
    return index.isValid() ? text_rect(index) : QRect();
}

QRect TreeControlView::text_rect(const QModelIndex& row) const
{
    QRect rect = row_rect(row);
    rect.setLeft(rect.left() + m_indent * (m_nodes->depth_of(row) + 1));
    return rect;
}

// Where a row is drawn in the viewport, worked out from its number: the
// view's own lookup of a row walks its rows from the last one it looked at,
// which after End or Home is the whole of a long tree.
QRect TreeControlView::row_rect(const QModelIndex& row) const
{
    const int height = row_height();
    return QRect(m_view->header()->sectionViewportPosition(0),
        (row.row() - m_view->verticalScrollBar()->value()) * height, m_view->header()->sectionSize(0), height);
}

int TreeControlView::row_height() const
{
    return to_px_y(m_tree.row_height());
}

void TreeControlView::sync_kind(forms::Property property)
{
    switch (property) {
    case forms::Property::Items:
        if (const auto* removed = m_tree.nodes_being_removed())
            m_nodes->nodes_removed(*removed);
        // An emptied tree (cleared, or its window unloading) is taken in at
        // once: its nodes are on their way to be freed, and the control
        // itself may go before a posted refresh would run.
        if (m_tree.count() == 0) {
            m_nodes->nodes_changed_out_of_sight();
            m_nodes->flush();
        } else if (m_tree.visible())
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
        apply_selection(!m_clicking);
        break;
    case forms::Property::Font:
        // Rows of the new height, measured anew.
        m_view->doItemsLayout();
        m_widest = 0;
        fit_width();
        break;
    default:
        break;
    }
}

// The selected row highlighted and scrolled into sight, at a cost that does
// not grow with the rows: the view's own answer to a new current row looks
// the rows up by a walk from the last one it looked at (and would scroll a
// row wider than the tree back to its left end), so the selection is set
// without it and the rows are scrolled and repainted here.
void TreeControlView::apply_selection(bool sideways)
{
    const QModelIndex index = m_nodes->index_of(m_tree.selected_item());
    const QModelIndex previous = m_view->selectionModel()->currentIndex();
    {
        const QSignalBlocker quiet(m_view->selectionModel());
        if (index.isValid())
            m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        else
            m_view->selectionModel()->clear();
    }
    if (index.isValid()) {
        bring_into_sight(index, sideways);
        if (index != previous)
            tell_assistive_tools(index);
    }
    for (const QModelIndex& row : { previous, index })
        if (row.isValid())
            m_view->viewport()->update(row_rect(row));
}

// The view would tell a screen reader of its new current row itself, were
// the selection not set with its signals held back (apply_selection).
void TreeControlView::tell_assistive_tools(const QModelIndex& row)
{
    if (!QAccessible::isActive() || !m_view->hasFocus())
        return;
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(m_view);
    QAccessibleTableInterface* table = view ? view->tableInterface() : nullptr;
    QAccessibleInterface* cell = table ? table->cellAt(row.row(), 0) : nullptr;
    if (!cell)
        return;
    for (QAccessible::Event kind : { QAccessible::Focus, QAccessible::Selection }) {
        QAccessibleEvent event(cell, kind);
        QAccessible::updateAccessibility(&event);
    }
}

// The row scrolled into sight, down the rows and, when asked, sideways; the
// column made as wide as the rows now in sight.
void TreeControlView::bring_into_sight(const QModelIndex& row, bool sideways)
{
    show_row(row.row());
    fit_width();
    if (sideways)
        show_sideways(row);
}

// Scrolls up or down as little as it takes for the row to be in sight.
void TreeControlView::show_row(int row)
{
    QScrollBar* bar = m_view->verticalScrollBar();
    const int rows_shown = std::max(1, m_view->viewport()->height() / row_height());
    if (row > bar->maximum() + rows_shown - 1)
        m_view->doItemsLayout(); // rows taken in that the view has not laid out yet
    if (row < bar->value())
        bar->setValue(row);
    else if (row >= bar->value() + rows_shown)
        bar->setValue(row - rows_shown + 1);
}

// A row whose start (its arrow, its picture and the start of its text) is
// out of sight is brought in with its start a third of the way across the
// tree, so that the rows above and below it, a step to the left and to the
// right, are in sight too.
void TreeControlView::show_sideways(const QModelIndex& row)
{
    QScrollBar* bar = m_view->horizontalScrollBar();
    const int shown_from = bar->value();
    const int shown_to = shown_from + m_view->viewport()->width();
    const int start = m_indent * m_nodes->depth_of(row);
    if (start >= shown_from && start + 3 * m_indent <= shown_to)
        return;
    bar->setValue(std::clamp(start - m_view->viewport()->width() / 3, bar->minimum(), bar->maximum()));
}

// The column as wide as the widest row seen since the rows changed: the rows
// in sight, the selected row and the row indented furthest (so that the
// bar shows at once where rows go past the tree's right edge).
void TreeControlView::fit_width()
{
    if (m_fitting || !m_nodes->settled() || detached())
        return;
    m_fitting = true;
    const QModelIndex first = m_view->indexAt(QPoint(1, 1));
    if (first.isValid()) {
        const QModelIndex last_in_sight = m_view->indexAt(QPoint(1, m_view->viewport()->height() - 1));
        const int last = last_in_sight.isValid() ? last_in_sight.row() : m_nodes->rowCount() - 1;
        for (int row = first.row(); row <= last; ++row)
            m_widest = std::max(m_widest, row_width(m_nodes->index(row)));
    }
    for (const QModelIndex& row : { m_nodes->deepest(), m_view->currentIndex() })
        if (row.isValid())
            m_widest = std::max(m_widest, row_width(row));
    const int width = std::max(m_widest, m_view->viewport()->width());
    if (m_view->header()->sectionSize(0) != width)
        m_view->header()->resizeSection(0, width);
    m_fitting = false;
}

// How far right a row reaches: its indentation and arrow, its picture and
// the whole of its text.
int TreeControlView::row_width(const QModelIndex& row) const
{
    QStyleOptionViewItem option;
    option.initFrom(m_view);
    option.widget = m_view;
    option.font = m_view->font();
    const int icon = m_view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m_view);
    option.decorationSize = m_view->iconSize().isValid() ? m_view->iconSize() : QSize(icon, icon);
    return m_indent * (m_nodes->depth_of(row) + 1) + m_view->itemDelegate()->sizeHint(option, row).width();
}

void TreeControlView::scroll_to_node_to_show()
{
    m_nodes->flush();
    const QModelIndex index = m_nodes->index_of(m_tree.node_to_show());
    if (index.isValid())
        bring_into_sight(index, true);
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
        clicked([&] { m_tree.user_toggle(*node); });
    else
        clicked([&] { m_tree.user_click_node(*node); });
    return true;
}

// A row clicked is in sight where it is: the view does not scroll sideways
// from under the pointer.
void TreeControlView::clicked(const std::function<void()>& call)
{
    m_clicking = true;
    to_model(call);
    m_clicking = false;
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
    clicked([&] {
        m_tree.user_dbl_click_node(*node);
        bool still_there = key.empty() ? number <= m_tree.count() && &m_tree.node(number) == node
                                       : m_tree.find(key) == node;
        if (still_there)
            m_tree.user_toggle(*node);
    });
    return true;
}

}
