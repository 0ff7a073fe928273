#include "qtview/FocusMark.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace qtview {

FocusMark::FocusMark(QWidget& control)
    : QWidget(&control)
    , m_control(control)
{
    setObjectName(QStringLiteral("focusMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    control.installEventFilter(this);
}

void FocusMark::set_shown(bool shown)
{
    if (shown) {
        setGeometry(m_control.rect());
        raise(); // over the viewport and scroll bars of a list
    }
    setVisible(shown);
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_control && event->type() == QEvent::Resize && isVisible())
        setGeometry(m_control.rect());
    return false;
}

// Just inside a button's edge, inside a list's sunken border, round the
// box and caption of a check box or an option button, at the edge of
// anything else: the mark rings the control and leaves its face, with the
// caption or picture, as it is.
QRect FocusMark::mark_rect() const
{
    QRect area = rect();
    int inset = 0;
    if (qobject_cast<const QPushButton*>(&m_control))
        inset = 2;
    else if (const auto* frame = qobject_cast<const QFrame*>(&m_control))
        inset = frame->frameWidth();
    else if (qobject_cast<const QAbstractButton*>(&m_control))
        area.setWidth(std::min(area.width(), m_control.sizeHint().width() + 2));
    return area.adjusted(inset, inset, -inset - 1, -inset - 1);
}

void FocusMark::paintEvent(QPaintEvent*)
{
    const QRect mark = mark_rect();
    if (mark.width() < 2 || mark.height() < 2)
        return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawRect(mark);
    QPen dots(Qt::black, 0, Qt::CustomDashLine);
    dots.setDashPattern({ 1, 1 });
    painter.setPen(dots);
    painter.drawRect(mark);
}

}
