#pragma once

// Turns the mouse wheel over a widget as the window system does.

#include <QApplication>
#include <QPoint>
#include <QPointF>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace keldor::testing {

// Turns the wheel by DELTA eighths of a degree (120 a notch, negative
// towards the user) with the mouse at AT in WIDGET. The turn is marked as
// coming from the window system: only then does Qt pass it on to the
// containers when the widget under the mouse lets it go. Sending it would
// take the mark away again, so it is handed over directly.
inline void turn_wheel(QWidget& widget, QPointF at, int delta)
{
    QWheelEvent wheel(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(&widget, &wheel);
}

// Turns the wheel by DELTA with the mouse over the middle of WIDGET, handing
// the turn to the widget of its own that lies there (the line of an
// editable combo box, a list's rows), as the window system does.
inline void turn_wheel_over(QWidget& widget, int delta)
{
    const QPoint middle = widget.rect().center();
    QWidget* under = widget.childAt(middle);
    if (!under)
        under = &widget;
    turn_wheel(*under, under->mapFrom(&widget, middle), delta);
}

}
