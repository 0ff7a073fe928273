#include "qtview/views/GridView.h"

#include "platform/forms/FlexGrid.h"
#include "qtview/Convert.h"
#include "qtview/views/DeferredReset.h"
#include "qtview/views/FixedCellBand.h"
#include "qtview/views/GridTable.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace qtview {

// The cells of a grid, read from the model as they are drawn.
class GridModel : public QAbstractTableModel {
public:
    GridModel(forms::FlexGrid& grid, const ControlView& control, QObject* parent)
        : QAbstractTableModel(parent)
        , m_grid(grid)
        , m_control(control)
        , m_reset(*this, [this] { refresh(); })
        , m_rows(grid.rows())
        , m_cols(grid.cols())
    {
    }

    void cells_changed() { m_reset.mark(); }
    void flush() { m_reset.flush(); }
    std::function<void()> on_refreshed;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_cols; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        int row = index.row();
        int col = index.column();
        // Until the refresh, the grid may be smaller than the rows shown.
        if (m_control.detached() || !index.isValid() || row >= m_grid.rows() || col >= m_grid.cols())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return qstr(m_grid.text_matrix(row, col));
        case Qt::BackgroundRole:
            return to_qcolor(m_grid.cell_back_color_at(row, col));
        case Qt::ForegroundRole:
            return to_qcolor(m_grid.cell_fore_color_at(row, col));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignment_of(row, col));
        default:
            return {};
        }
    }

private:
    // The cell's CellAlignment as Qt flags; general puts numbers right.
    Qt::Alignment alignment_of(int row, int col) const
    {
        const int a = m_grid.cell_alignment_at(row, col);
        if (a == forms::flexAlignGeneral) {
            bool number = false;
            qstr(m_grid.text_matrix(row, col)).toDouble(&number);
            return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        }
        static constexpr Qt::AlignmentFlag horizontal[] { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight };
        static constexpr Qt::AlignmentFlag vertical[] { Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom };
        return horizontal[a / 3] | vertical[a % 3];
    }

    void refresh()
    {
        // A refresh posted while the window unloaded runs after the model's
        // grid may have gone with its window.
        if (m_control.detached())
            return;
        if (m_grid.rows() == m_rows && m_grid.cols() == m_cols) {
            if (m_rows > 0 && m_cols > 0)
                emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
        } else {
            beginResetModel();
            m_rows = m_grid.rows();
            m_cols = m_grid.cols();
            endResetModel();
        }
        if (on_refreshed)
            on_refreshed();
    }

    forms::FlexGrid& m_grid;
    const ControlView& m_control;
    DeferredReset m_reset;
    int m_rows;
    int m_cols;
};

GridView::GridView(FormWindow& window, forms::FlexGrid& grid)
    : ControlView(window, grid)
    , m_grid(grid)
    , m_view(new GridTable(parent_widget()))
    , m_cells(new GridModel(grid, *this, m_view))
    , m_fixed_rows(new FixedCellBand(Qt::Horizontal, *m_view))
    , m_fixed_cols(new FixedCellBand(Qt::Vertical, *m_view))
    // Where the two bands meet, the table has a button of its own.
    , m_corner(m_view->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
{
    m_view->setHorizontalHeader(m_fixed_rows);
    m_view->setVerticalHeader(m_fixed_cols);
    m_view->setCornerButtonEnabled(false);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setWordWrap(false);
    m_view->setModel(m_cells);
    m_cells->on_refreshed = [this] {
        Mirroring mirroring(*this);
        apply_column_widths();
        apply_fixed_cells();
        apply_current_cell();
    };
    // The table repaints its own cells when they change; the fixed ones too.
    for (QWidget* fixed : { m_fixed_rows->viewport(), m_fixed_cols->viewport(), static_cast<QWidget*>(m_corner) }) {
        if (fixed)
            QObject::connect(m_cells, &QAbstractItemModel::dataChanged, fixed, qOverload<>(&QWidget::update));
    }
    adopt(m_view);
    watch(m_view->viewport());
    watch(m_fixed_rows->viewport());
    watch(m_fixed_cols->viewport());
    if (m_corner)
        watch(m_corner);
}

QTableView* GridView::table_view() const { return m_view; }

void GridView::sync_kind(forms::Property property)
{
    switch (property) {
    case forms::Property::Items:
        m_cells->cells_changed();
        break;
    case forms::Property::Selection:
        m_cells->flush();
        apply_current_cell();
        break;
    case forms::Property::Font:
        // The model's row height, so that its page (Page Down, Page Up) is
        // the page shown; the header's own minimum would make rows taller.
        m_view->verticalHeader()->setMinimumSectionSize(to_px_y(m_grid.row_height()));
        m_view->verticalHeader()->setDefaultSectionSize(to_px_y(m_grid.row_height()));
        apply_fixed_cells();
        break;
    case forms::Property::Style:
        m_cells->cells_changed();
        break;
    default:
        break;
    }
}

void GridView::apply_geometry()
{
    ControlView::apply_geometry();
    m_cells->flush();
    apply_column_widths();
    apply_fixed_cells();
}

void GridView::apply_colors()
{
    ControlView::apply_colors();
    // Outside the cells the grid shows its own background colour.
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Base, to_qcolor(m_grid.back_color_bkg()));
    m_view->setPalette(palette);
    m_cells->cells_changed();
}

void GridView::apply_column_widths()
{
    for (int col = 0; col < m_cells->columnCount(); ++col)
        m_view->setColumnWidth(col, to_px_x(m_grid.col_width(col)));
}

// The table hides its fixed rows and columns; the bands show them.
void GridView::apply_fixed_cells()
{
    const int rows = std::min(m_grid.fixed_rows(), m_cells->rowCount());
    const int cols = std::min(m_grid.fixed_cols(), m_cells->columnCount());
    for (int row = 0; row < std::min(std::max(rows, m_hidden_rows), m_cells->rowCount()); ++row)
        m_view->setRowHidden(row, row < rows);
    for (int col = 0; col < std::min(std::max(cols, m_hidden_cols), m_cells->columnCount()); ++col)
        m_view->setColumnHidden(col, col < cols);
    m_hidden_rows = rows;
    m_hidden_cols = cols;
    m_fixed_rows->set_fixed(std::vector<int>(static_cast<std::size_t>(rows), to_px_y(m_grid.row_height())));
    // As wide as the table would make them: no column is narrower than the
    // least section of the header that sizes the columns.
    std::vector<int> widths;
    for (int col = 0; col < cols; ++col)
        widths.push_back(std::clamp(to_px_x(m_grid.col_width(col)), m_fixed_rows->minimumSectionSize(),
            m_fixed_rows->maximumSectionSize()));
    m_fixed_cols->set_fixed(std::move(widths));
    if (m_corner)
        m_corner->update();
}

void GridView::apply_current_cell()
{
    int row = m_grid.row();
    int col = m_grid.col();
    if (row >= m_cells->rowCount() || col >= m_cells->columnCount())
        return;
    QModelIndex cell = m_cells->index(row, col);
    m_view->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    m_view->scrollTo(cell);
}

// The cell under the mouse: a cell of the table, or a fixed one.
QModelIndex GridView::cell_at(QMouseEvent& event) const
{
    m_cells->flush();
    const QPoint global = event.globalPosition().toPoint();
    const auto under = [&](const QWidget& widget, QPoint& at) {
        at = widget.mapFromGlobal(global);
        return widget.isVisible() && widget.rect().contains(at);
    };
    QPoint at;
    if (under(*m_view->viewport(), at))
        return m_view->indexAt(at);
    for (const FixedCellBand* band : { m_fixed_rows, m_fixed_cols }) {
        if (under(*band->viewport(), at))
            return band->cell_at(at);
    }
    if (m_corner && under(*m_corner, at))
        return m_cells->index(m_fixed_rows->fixed_at(at.y()), m_fixed_cols->fixed_at(at.x()));
    return {};
}

bool GridView::mouse_pressed(QMouseEvent& event)
{
    QModelIndex cell = cell_at(event);
    if (!cell.isValid() || event.button() != Qt::LeftButton) {
        ControlView::mouse_released(event);
        return true;
    }
    to_model([&] { m_grid.user_click_cell(cell.row(), cell.column()); });
    return true;
}

bool GridView::mouse_double_clicked(QMouseEvent& event)
{
    QModelIndex cell = cell_at(event);
    if (cell.isValid())
        to_model([&] { m_grid.user_dbl_click_cell(cell.row(), cell.column()); });
    return true;
}

// The table draws its corner as a header's; here it holds the fixed cells
// of the fixed rows.
bool GridView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_corner && watched == m_corner && event->type() == QEvent::Paint && !detached()) {
        QPainter painter(m_corner);
        painter.fillRect(m_corner->rect(), m_view->palette().brush(QPalette::Base));
        FixedCellBand::paint_corner(painter, *m_fixed_rows, *m_fixed_cols);
        return true;
    }
    return ControlView::eventFilter(watched, event);
}

}
