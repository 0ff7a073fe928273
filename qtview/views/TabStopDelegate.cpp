/*
 * Paints entries with tabs in two passes: the style draws the row without its text, then the text
 * is drawn over it with tab stops measured from the font. Entries without a tab go straight to the
 * base class.
 */
#include "qtview/views/TabStopDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

namespace qtview {

qreal TabStopDelegate::tab_stop_distance(const QFont& font)
{
    // The average character is measured over the alphabet, rounded as the
    // list boxes our entries were laid out for round it.
    const QFontMetrics metrics(font);
    const int alphabet = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The alphabet has 52 letters, so halving the width per 26 with one added rounds to the
    // nearest pixel: 350 pixels give 13, then 14 / 2 = 7, and stops 56 pixels apart.
    const int average = (alphabet / 26 + 1) / 2;
    return 8.0 * average;
}

void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (!item.text.contains(QLatin1Char('\t'))) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QString text = item.text;
    // Left in place, the text would be drawn here too, beneath the text drawn below.
    item.text.clear();
    const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    item.text = text; // the text rectangle depends on there being a text
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    // The margin Qt's common style keeps beside an item's text, so that these entries start level
    // with those without tabs.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, item.widget) + 1;
    const QRect textArea = area.adjusted(margin, 0, -margin, 0);

    QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setWrapMode(QTextOption::NoWrap);
    layout.setTabStopDistance(tab_stop_distance(item.font));
    const bool selected = item.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;

    painter->save();
    painter->setClipRect(textArea);
    painter->setFont(item.font);
    painter->setPen(item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRectF(textArea), text, layout);
    painter->restore();
}

}
