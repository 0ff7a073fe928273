#include "qtview/BusyInputFilter.h"

#include "qtview/FormWindow.h"

#include "platform/forms/Form.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace qtview {

namespace {

// The top-level widget an input event is for: Qt hands it first to the
// window-system window, then to the widget inside.
const QWidget* top_level_of(QObject* target)
{
    if (const auto* widget = qobject_cast<const QWidget*>(target))
        return widget->window();
    if (const auto* window = qobject_cast<const QWindow*>(target))
        for (const QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window)
                return top;
    return nullptr;
}

bool answers_while_busy(QObject* target)
{
    const auto* window = dynamic_cast<const FormWindow*>(top_level_of(target));
    return window && !window->detached() && window->form().answers_while_busy();
}

}

bool BusyInputFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
        return !answers_while_busy(watched);
    case QEvent::Close:
        // The window system asking; the program's own closing goes on, and
        // so does the closing of a window whose work ends with it.
        return event->spontaneous() && !answers_while_busy(watched);
    default:
        return false;
    }
}

}
