/*
 * Ties a QListView to a forms::ListBox in both directions. Changes in the list arrive through
 * sync_kind, which passes them to the entry model and then puts selection, top row and row width
 * back in line; a finished refresh does the same for selection and top row. Input goes the other
 * way: presses and scroll bar moves become calls on the list, and the view follows what the list
 * then reports. Two guards keep these paths from chasing each other: the mirroring state silences
 * the scroll bar handler, and m_feeding silences the answer to the handler's own change.
 */
#include "qtview/views/ListBoxView.h"

#include "platform/forms/ListBox.h"
#include "qtview/Convert.h"
#include "qtview/KeyCodes.h"
#include "qtview/ModelCall.h"
#include "qtview/views/EntryModel.h"
#include "qtview/views/TabStopDelegate.h"
#include "qtview/views/WidestEntry.h"

#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

namespace qtview {

namespace {

// A horizontal scroll bar as tall as the model counts it below the rows.
class SidewaysBar : public QScrollBar {
public:
    explicit SidewaysBar(int height)
        : QScrollBar(Qt::Horizontal)
        , m_height(height)
    {
    }

    QSize sizeHint() const override { return { QScrollBar::sizeHint().width(), m_height }; }

private:
    int m_height;
};

}

ListBoxView::ListBoxView(FormWindow& window, forms::ListBox& list)
    : ControlView(window, list)
    , m_list(list)
    , m_view(new QListView(parent_widget()))
{
    // Entries are read through these callbacks, which hold the list by reference, so the list has
    // to outlive the entry model.
    EntryModel::Source source { [&list] { return list.list_count(); }, [&list](int i) { return list.list(i); }, {} };
    if (list.style() == forms::vbListBoxCheckbox)
        source.checked = [&list](int i) { return list.selected(i); };
    m_entries = new EntryModel(std::move(source), m_view);
    m_entries->on_refreshed = [this] {
        // Selecting and scrolling here move the scroll bar; under Mirroring its handler returns
        // early instead of writing the position back as a new top index.
        Mirroring mirroring(*this);
        apply_selection();
        apply_top_index();
    };
    m_view->setUniformItemSizes(true);
    m_view->setModel(m_entries);
    m_view->setItemDelegate(new TabStopDelegate(m_view));
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (list.scrolls_sideways())
        scroll_sideways();
    // A sunken border two pixels wide, as the model's whole-row height counts it.
    m_view->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_view->setLineWidth(2);
    adopt(m_view);
    watch(m_view->viewport());
    // Scrolling with the bar moves TopIndex.
    QObject::connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (mirroring() || detached() || m_entries->rowCount() == 0)
            return;
        // The row under the viewport's top left corner, or -1 when no row lies there.
        int top = m_view->indexAt(QPoint(1, 1)).row();
        if (top < 0 || top == m_list.top_index())
            return;
        // While this is set, a Selection notice raised by the call leaves the view where the user
        // scrolled it.
        m_feeding = true;
        model_call([&] { m_list.set_top_index(top); });
        m_feeding = false;
    });
}

// Defined here because the unique_ptr needs WidestEntry complete to delete it, and the header only
// declares it.
ListBoxView::~ListBoxView() = default;

void ListBoxView::scroll_sideways()
{
    m_view->setHorizontalScrollBar(new SidewaysBar(m_list.horizontal_bar_pixels()));
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_widest = std::make_unique<WidestEntry>(m_view->font());
    widen_rows();
}

void ListBoxView::widen_rows()
{
    const int count = m_list.list_count();
    const int added = m_list.new_index();
    // One entry more than last measured means a single addition: with 5 measured and 6 now, new
    // index 2, only entry 2 is measured.
    if (!m_list.rows_being_removed() && count == m_measured + 1 && added >= 0 && added < count) {
        m_widest->measure(m_list.list(added));
    } else {
        // Entries went (the widest may be among them) or changed in place.
        m_widest->forget();
        for (int i = 0; i < count; ++i)
            m_widest->measure(m_list.list(i));
    }
    m_measured = count;
    // The text's margins in its row, and a pixel of slack on each side.
    const int margins = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 2);
    // With a style margin of 2 the rows get 2 * (2 + 2) = 8 pixels more than the widest text.
    m_entries->set_row_width(m_widest->pixels() + margins);
}

void ListBoxView::sync_kind(forms::Property property)
{
    switch (property) {
    case forms::Property::Items:
        if (const std::vector<int>* removed = m_list.rows_being_removed())
            m_entries->entries_removed(*removed);
        else
            m_entries->entries_changed();
        if (m_widest)
            widen_rows();
        break;
    case forms::Property::Font:
        m_entries->set_row_height(to_px_y(m_list.row_height()));
        if (m_widest) {
            m_widest->set_font(m_view->font());
            // The shortcut in widen_rows would then need a count of 0, where no index is below the
            // count, so the full loop runs.
            m_measured = -1; // every entry measured again
            widen_rows();
        }
        break;
    case forms::Property::ListIndex:
        // The model scrolled the selected entry into sight: show its top.
        m_entries->flush();
        apply_selection();
        apply_top_index();
        break;
    case forms::Property::Value:
        m_entries->checks_changed();
        break;
    case forms::Property::Repaint:
        // Refresh during long work: the entries added so far are painted
        // now, not when the work gives the event loop a turn.
        m_entries->flush();
        m_view->doItemsLayout();
        break;
    case forms::Property::Selection:
        if (!m_feeding) {
            m_entries->flush();
            apply_top_index();
        }
        break;
    default:
        break;
    }
}

void ListBoxView::apply_font()
{
    m_entries->set_aside();
    ControlView::apply_font();
    m_entries->flush();
}

void ListBoxView::apply_selection()
{
    // An index of -1, or one past the rows the view has, leaves nothing selected or current.
    int index = m_list.list_index();
    if (index < 0 || index >= m_entries->rowCount()) {
        m_view->selectionModel()->clear();
        return;
    }
    m_view->selectionModel()->setCurrentIndex(m_entries->index(index), QItemSelectionModel::ClearAndSelect);
}

void ListBoxView::apply_top_index()
{
    int top = m_list.top_index();
    if (top >= 0 && top < m_entries->rowCount())
        m_view->scrollTo(m_entries->index(top), QAbstractItemView::PositionAtTop);
}

int ListBoxView::row_at(QMouseEvent& event) const
{
    // Mapped from global coordinates, so it does not matter which widget received the event. Below
    // the last row the result is -1.
    QPoint at = m_view->viewport()->mapFromGlobal(event.globalPosition().toPoint());
    return m_view->indexAt(at).row();
}

bool ListBoxView::mouse_pressed(QMouseEvent& event)
{
    // Pending changes are taken in first, so that the row found under the mouse is numbered as the
    // list numbers it now.
    m_entries->flush();
    int row = row_at(event);
    int button = button_of(event);
    int shift = shift_bits(event.modifiers());
    QPoint at = m_view->viewport()->mapFromGlobal(event.globalPosition().toPoint());
    bool on_box = false;
    if (m_list.style() == forms::vbListBoxCheckbox && row >= 0) {
        QRect cell = m_view->visualRect(m_entries->index(row));
        int box = m_view->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 4;
        // With an indicator 13 pixels wide the box zone is 17: offsets 0 to 16 from the cell's
        // left edge tick, 17 does not.
        on_box = at.x() < cell.left() + box;
    }
    to_model([&] {
        // The click comes before the tick, so selected(row) is read as the click left it. A press
        // below the rows passes -1, and on_box is then false.
        m_list.user_click_row(row, button, shift);
        if (on_box && button == forms::vbLeftButton)
            m_list.set_selected(row, !m_list.selected(row), forms::FireEvents::Yes);
    });
    return true;
}

bool ListBoxView::mouse_double_clicked(QMouseEvent& event)
{
    // As with a press, a double click below the last row hands -1 to the list.
    int row = row_at(event);
    to_model([&] { m_list.user_dbl_click_row(row); });
    return true;
}

}
