#include "qtview/PageFiller.h"

#include <algorithm>

namespace qtview {

namespace {

constexpr qreal kSlack = 1e-6; // rounding of the layout's positions

// The lowest place at or above `limit`, and below `from`, where no span is
// cut: no line, and no block of at most `tallest_block`; `from` when there
// is none.
qreal break_above(const std::vector<Span>& unbreakable, qreal from, qreal limit, qreal tallest_block)
{
    qreal at = limit;
    for (bool moved = true; moved && at > from + kSlack;) {
        moved = false;
        for (const Span& span : unbreakable) {
            if (span.block && span.bottom - span.top > tallest_block + kSlack)
                continue;
            if (span.top < at - kSlack && span.bottom > at + kSlack) {
                at = span.top;
                moved = true;
            }
        }
    }
    return std::max(at, from);
}

// Whether a line of the stretch from `from` to `to` would be on the page.
bool holds_a_line(const std::vector<Span>& unbreakable, qreal from, qreal to)
{
    return std::any_of(unbreakable.begin(), unbreakable.end(), [&](const Span& span) {
        return !span.block && span.top < to - kSlack && span.bottom > from + kSlack;
    });
}

}

PageFiller::PageFiller(qreal height, qreal margin)
    : m_end(height - margin)
    , m_margin(margin)
{
}

void PageFiller::new_page()
{
    ++m_page;
    m_used = m_margin;
}

std::vector<PageFiller::Piece> PageFiller::place(qreal height, const std::vector<Span>& unbreakable)
{
    std::vector<Piece> pieces;
    qreal from = 0;
    while (height - from > kSlack) {
        const qreal room = m_end - m_used;
        if (height - from <= room + kSlack) {
            pieces.push_back({ m_page, m_used, from, height });
            m_used += height - from;
            break;
        }
        qreal cut = break_above(unbreakable, from, from + room, sheet());
        const bool fresh = m_used <= m_margin + kSlack;
        // A block that would leave a fresh page blank goes on from it
        // between its lines.
        if (fresh && !holds_a_line(unbreakable, from, cut))
            cut = break_above(unbreakable, from, from + room, 0);
        if (cut <= from + kSlack) {
            if (!fresh) {
                new_page(); // what comes next fits nowhere on this page: it begins the next
                continue;
            }
            cut = from + room; // taller than a page
        }
        pieces.push_back({ m_page, m_used, from, cut });
        new_page();
        from = cut;
    }
    return pieces;
}

}
