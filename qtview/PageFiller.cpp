#include "qtview/PageFiller.h"

#include <algorithm>

namespace qtview {

namespace {

constexpr qreal kSlack = 1e-6; // rounding of the layout's positions

// The lowest place at or above `limit`, and below `from`, where no span is
// cut (no line, and no block unless `blocks` is false); `from` when there
// is none.
qreal break_above(const std::vector<Span>& unbreakable, qreal from, qreal limit, bool blocks)
{
    qreal at = limit;
    for (bool moved = true; moved && at > from + kSlack;) {
        moved = false;
        for (const Span& span : unbreakable) {
            if ((blocks || !span.block) && span.top < at - kSlack && span.bottom > at + kSlack) {
                at = span.top;
                moved = true;
            }
        }
    }
    return std::max(at, from);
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
        qreal cut = break_above(unbreakable, from, from + room, true);
        const bool fresh = m_used <= m_margin + kSlack;
        if (cut <= from + kSlack && fresh)
            cut = break_above(unbreakable, from, from + room, false); // a block taller than a page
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
