#include "qtview/views/ComboBoxStyle.h"

#include <QPainter>
#include <QStyleOptionComboBox>

namespace qtview {

namespace {

// The style draws the arrow through a picture cache keyed by the palette it
// is given: one palette for every box and paint, or each paint would leave
// a picture of its own in the cache.
const QPalette& face_palette(const QStyle& style)
{
    static const QPalette palette = style.standardPalette();
    return palette;
}

}

int ComboBoxStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
    QStyleHintReturn* answer) const
{
    if (hint == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, answer);
}

void ComboBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
    const QWidget* widget) const
{
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control != CC_ComboBox || !combo) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QPalette& palette = combo->palette;
    const QPalette& face = face_palette(*this);
    const QRect box = combo->rect;
    painter->save();
    painter->fillRect(box, palette.color(QPalette::Base));

    // The arrow button's face reaches the box's edges, where the style's
    // place for the arrow stops short of them: the box's colour shows only
    // beside the text.
    const QRect arrow = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
    const QRect button(QPoint(arrow.left(), box.top()), box.bottomRight());
    painter->fillRect(button, face.color(QPalette::Button));
    painter->setPen(face.color(QPalette::Mid));
    painter->drawLine(button.topLeft(), button.bottomLeft());
    QStyleOption indicator(*combo);
    indicator.rect = arrow.adjusted(arrow.width() / 4, arrow.height() / 4, -arrow.width() / 4, -arrow.height() / 4);
    indicator.palette = face;
    proxy()->drawPrimitive(PE_IndicatorArrowDown, &indicator, painter, widget);

    // A focused box shows it in its border.
    const bool focused = combo->state & State_HasFocus;
    painter->setPen(focused ? palette.color(QPalette::Highlight) : face.color(QPalette::Dark));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    painter->restore();
}

}
