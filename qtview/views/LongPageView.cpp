#include "qtview/views/LongPageView.h"

#include "qtview/SliceDocument.h"
#include "qtview/SlicedPage.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QtMath>

#include <algorithm>
#include <utility>

namespace qtview {

namespace {

constexpr int kHeld = 4; // slices kept laid out besides those in sight
constexpr int kStep = 20; // pixels a scroll arrow moves, as in a text browser
// How long the pass over the file may run between two looks at the event
// loop, and how long it may keep the first screen waiting.
constexpr std::chrono::milliseconds kScanStep { 20 };
constexpr std::chrono::milliseconds kFirstScreen { 2000 };

}

LongPageView::LongPageView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_progress(new QLabel(viewport()))
{
    // A long page always needs the scroll bar; kept, it never narrows the
    // page once the first slices are laid out.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(kStep);
    horizontalScrollBar()->setSingleStep(kStep);
    m_next.setSingleShot(true);
    m_next.setInterval(0);
    connect(&m_next, &QTimer::timeout, this, [this] { lay_out_next(); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_place.reset(); });
    m_progress->setFrameShape(QFrame::Box);
    m_progress->setAutoFillBackground(true);
    m_progress->setBackgroundRole(QPalette::Window);
    m_progress->setMargin(3);
    m_progress->hide();
}

LongPageView::~LongPageView() = default;

void LongPageView::show_page(std::shared_ptr<SlicedPage> page)
{
    m_page = std::move(page);
    m_refused.clear();
    m_done = 0;
    m_kept_bytes = 0;
    m_counted_before = 0;
    m_change_told = false;
    m_place.reset();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    restart();
}

bool LongPageView::whole() const
{
    return m_page && m_page->scanned() && laid_out() == m_page->count() && m_width == viewport()->width();
}

int LongPageView::percent() const
{
    if (!m_page || m_page->size() <= m_kept_bytes)
        return 100;
    // What is left of the count is spread over the layout begun again.
    return m_counted_before
        + static_cast<int>((100 - m_counted_before) * (m_done - m_kept_bytes) / (m_page->size() - m_kept_bytes));
}

QString LongPageView::progress_text() const
{
    return QStringLiteral("Processing... please wait. (%1%)").arg(percent());
}

bool LongPageView::progress_shown() const { return !m_progress->isHidden(); }

// The width changed, or the font: every slice is laid out afresh, those in
// sight at once. The page's code page turned out another: the slices from
// the first that reads otherwise in it are, and those before it stay as
// they are, and so does the place shown among them.
void LongPageView::restart(int kept)
{
    // A layout that was whole is begun afresh, and counted afresh.
    const bool was_whole = m_page && m_page->scanned() && laid_out() == m_page->count();
    m_counted_before = was_whole ? 0 : percent();
    m_width = viewport()->width();
    kept = std::min(kept, laid_out());
    // A place still to go back to stays: the bar stands where it was put
    // while the place was laid out anew.
    const qreal top = verticalScrollBar()->value();
    const int shown = slice_at(top);
    if (!m_place && top > 0 && shown >= kept && shown < laid_out())
        m_place = Place { shown, (top - m_tops[shown]) / std::max<qreal>(1, m_tops[shown + 1] - m_tops[shown]) };
    m_tops.resize(static_cast<std::size_t>(kept) + 1);
    if (kept == 0)
        m_widest = 0;
    m_kept_bytes = 0;
    for (int s = 0; s < kept; ++s)
        m_kept_bytes += m_page->length(s);
    m_done = m_kept_bytes;
    std::erase_if(m_held, [&](const auto& each) { return each.first >= kept; });
    m_code_page_changes = m_page ? m_page->code_page_changes() : 0;
    if (m_page && !m_page->changed())
        lay_out_until(viewport()->height());
    adjust_scroll_bars();
    go_back_to_place();
    show_progress();
    viewport()->update();
    if (m_page && !whole())
        m_next.start();
}

void LongPageView::lay_out_next()
{
    if (!m_page || !isVisible())
        return; // resumed when shown
    if (m_page->changed()) {
        stop_for_changed_page();
        return;
    }
    if (m_width != viewport()->width()) {
        restart();
        return;
    }
    if (m_code_page_changes != m_page->code_page_changes()) {
        restart(m_page->slices_in_ascii());
        return;
    }
    const int slice = laid_out();
    if (slice < m_page->count() || find_slice(kScanStep)) {
        lay_out_one();
        const qreal top = verticalScrollBar()->value();
        if (m_tops[slice] < top + viewport()->height())
            viewport()->update();
    }
    adjust_scroll_bars();
    go_back_to_place();
    show_progress();
    if (!whole())
        m_next.start();
}

void LongPageView::lay_out_until(qreal bottom)
{
    QElapsedTimer clock;
    clock.start();
    while (m_tops.back() < bottom && !m_page->changed()
        && (laid_out() < m_page->count() || find_slice(kFirstScreen - std::chrono::milliseconds(clock.elapsed()))))
        lay_out_one();
}

// Reads on in the file for up to `budget`, until the next slice is found
// and no further, so that a byte that shows the page's code page is met
// as the layout comes to it; false when it is not found yet, or there is
// none.
bool LongPageView::find_slice(std::chrono::milliseconds budget)
{
    if (laid_out() >= m_page->count() && !m_page->changed())
        m_page->scan_to_next_slice(budget);
    return laid_out() < m_page->count();
}

void LongPageView::lay_out_one()
{
    const int slice = laid_out();
    auto document = std::make_unique<SliceDocument>(*m_page, slice, viewport(), m_width, font(), &m_refused);
    m_tops.push_back(m_tops.back() + document->height());
    m_widest = std::max(m_widest, document->width());
    m_done += m_page->length(slice);
    // Kept when it is about to be drawn: in sight, or a screen below.
    if (m_tops[slice] < verticalScrollBar()->value() + 2 * viewport()->height())
        keep(slice, std::move(document));
}

SliceDocument& LongPageView::document(int slice)
{
    const auto held = std::find_if(m_held.begin(), m_held.end(), [&](const auto& each) { return each.first == slice; });
    if (held != m_held.end()) {
        m_held.splice(m_held.begin(), m_held, held);
        return *m_held.front().second;
    }
    m_held.emplace_front(slice, std::make_unique<SliceDocument>(*m_page, slice, viewport(), m_width, font(), &m_refused));
    return *m_held.front().second;
}

void LongPageView::keep(int slice, std::unique_ptr<SliceDocument> document)
{
    m_held.emplace_front(slice, std::move(document));
    trim(0);
}

void LongPageView::trim(int at_least)
{
    while (static_cast<int>(m_held.size()) > std::max(kHeld, at_least))
        m_held.pop_back();
}

int LongPageView::slice_at(qreal y) const
{
    const auto after = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    return std::max(0, static_cast<int>(after - m_tops.begin()) - 1);
}

void LongPageView::adjust_scroll_bars()
{
    const QSize room = viewport()->size();
    verticalScrollBar()->setRange(0, std::max(0, qCeil(m_tops.back()) - room.height()));
    verticalScrollBar()->setPageStep(room.height());
    horizontalScrollBar()->setRange(0, std::max(0, qCeil(m_widest) - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
}

// Once the place is laid out, and enough below it to fill the view.
void LongPageView::go_back_to_place()
{
    if (!m_place || laid_out() <= m_place->slice)
        return;
    const auto s = static_cast<std::size_t>(m_place->slice);
    const int place = qRound(m_tops[s] + m_place->within * (m_tops[s + 1] - m_tops[s]));
    if (place > verticalScrollBar()->maximum() && !whole())
        return;
    verticalScrollBar()->setValue(place);
    m_place.reset();
    viewport()->update();
}

void LongPageView::show_progress()
{
    const bool busy = m_page && !whole() && !m_page->changed();
    if (busy) {
        m_progress->setText(progress_text());
        m_progress->adjustSize();
        m_progress->move(4, viewport()->height() - m_progress->height() - 4);
    }
    m_progress->setVisible(busy);
}

void LongPageView::paintEvent(QPaintEvent* event)
{
    if (!m_page)
        return;
    QPainter painter(viewport());
    const qreal top = verticalScrollBar()->value();
    const qreal left = horizontalScrollBar()->value();
    const qreal from = top + event->rect().top();
    const qreal to = top + event->rect().bottom() + 1;
    int drawn = 0;
    for (int s = slice_at(from); s < laid_out() && m_tops[s] < to; ++s, ++drawn) {
        const qreal begin = std::max(from, m_tops[s]) - m_tops[s];
        const qreal end = std::min(to, m_tops[s + 1]) - m_tops[s];
        document(s).draw(painter, begin, end, QPointF(-left, m_tops[s] + begin - top), palette());
    }
    trim(drawn);
    // A slice read again to be drawn may find the file changed: the view
    // says so between events, never while it paints.
    if (m_page->changed() && !m_change_told)
        m_next.start();
}

// What is laid out stays in sight; the rest of the page is not read, and
// the count goes.
void LongPageView::stop_for_changed_page()
{
    show_progress();
    if (std::exchange(m_change_told, true))
        return;
    if (on_page_changed)
        on_page_changed();
}

void LongPageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // What a page changed under the view showed stays as it was laid out.
    if (m_page && !m_page->changed() && m_width != viewport()->width()) {
        restart();
        return;
    }
    adjust_scroll_bars();
    show_progress();
}

void LongPageView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    if (m_page && !whole())
        m_next.start();
}

void LongPageView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange && m_page && !m_page->changed())
        restart();
}

void LongPageView::mousePressEvent(QMouseEvent* event) { event->accept(); }

void LongPageView::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void LongPageView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

}
