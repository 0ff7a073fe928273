#pragma once

#include <QStyledItemDelegate>

namespace qtview {

// Draws a list entry holding tabs at a list box's own tab stops: every
// eight average characters of its font. Entries line their columns up by
// counting tabs against those stops; Qt's wider default stops would push
// some columns apart and cut others short. Such an entry is clipped at the
// row's end, never shortened with an ellipsis. Entries without a tab are
// drawn as Qt draws them.
class TabStopDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The distance between two tab stops, in pixels, for `font`.
    static qreal tab_stop_distance(const QFont& font);
};

}
