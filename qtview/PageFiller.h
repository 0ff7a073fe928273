#pragma once

#include "qtview/SliceDocument.h"

#include <vector>

namespace qtview {

// Lays stretches of a page one below the other on printed pages, ending a
// page only where no line of text is cut, as a paginated text document
// does. A line taller than a whole page is cut where the page ends.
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

private:
    void new_page();

    qreal m_end;
    qreal m_margin;
    qreal m_used = 0;
    int m_page = 0;
};

}
