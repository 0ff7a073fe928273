#include "qtview/KeyRouter.h"

#include "qtview/FormWindow.h"

#include <QKeyEvent>
#include <QWidget>

namespace qtview {

bool KeyRouter::eventFilter(QObject* watched, QEvent* event)
{
    QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto* window = dynamic_cast<FormWindow*>(static_cast<QWidget*>(watched)->window());
    if (!window || window->detached())
        return false;
    auto& key = static_cast<QKeyEvent&>(*event);
    if (window->leaves_key_to_window_system(key))
        return false;
    if (type == QEvent::ShortcutOverride) {
        event->accept(); // no Qt shortcut: the key goes to the model as a key press
        return true;
    }
    if (type == QEvent::KeyPress)
        window->key_pressed(key);
    return true; // the model ran KeyUp with the press
}

}
