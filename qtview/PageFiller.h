#pragma once

#include "qtview/SliceDocument.h"

#include <vector>

namespace qtview {

// Lays stretches of a page one below the other on printed pages, ending a
// page only where no line of text is cut, as a paginated text document
// does. A block of lines (a table's row, a page's foot) that would cross
// a page's end goes on the next page whole where it fits on one page; one
// that fits on no page starts where it stands and goes on over pages
// between its lines. A line taller than a whole page is cut where the
// page ends. No page ends with nothing on it.
class PageFiller {
public:
    // A piece of a stretch, from `from` to `to` (counted from its top), put
    // at `at` on page `page` (from 0).
    struct Piece {
        int page = 0;
        qreal at = 0;
        qreal from = 0;
        qreal to = 0;
    };

    // Pages of `height`; the first stretch brings its own top margin, every
    // later page begins below `margin`, and every page ends `margin` above
    // its bottom.
    PageFiller(qreal height, qreal margin);

    // Places the next stretch, of `height`, below the last.
    std::vector<Piece> place(qreal height, const std::vector<Span>& unbreakable);

    // The room of a page below its top margin: the tallest block kept on
    // one page.
    qreal sheet() const { return m_end - m_margin; }

private:
    void new_page();

    qreal m_end;
    qreal m_margin;
    qreal m_used = 0;
    int m_page = 0;
};

}
