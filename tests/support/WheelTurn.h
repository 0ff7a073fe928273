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

}
