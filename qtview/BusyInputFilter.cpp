#include "qtview/BusyInputFilter.h"

#include <QEvent>

namespace qtview {

bool BusyInputFilter::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
        return true;
    case QEvent::Close:
        // The window system asking; the program's own closing goes on.
        return event->spontaneous();
    default:
        return false;
    }
}

}
