#include "qtview/InputRouter.h"

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "qtview/ControlView.h"
#include "qtview/FormWindow.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace qtview {

namespace {

// Alt+Down, Alt+Up and F4: the keys that open a combo box's list in every
// desktop program.
bool opens_list(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_F4)
        return modifiers == Qt::NoModifier;
    return (key.key() == Qt::Key_Down || key.key() == Qt::Key_Up) && modifiers == Qt::AltModifier;
}

// Opens the list of the combo box that has the focus once the model had the
// key, so that its KeyDown handlers see the key first, as they do any other.
// The list itself takes the keys while it is open, and closes with them.
void open_focused_list(FormWindow& window)
{
    forms::Control* active = window.form().active_control();
    if (!active || active->kind() != forms::ControlKind::ComboBox || !active->can_take_focus())
        return;
    ControlView* view = window.view_of(*active);
    if (auto* combo = view ? qobject_cast<QComboBox*>(view->widget()) : nullptr)
        combo->showPopup();
}

bool key_event(FormWindow& window, QKeyEvent& key)
{
    // The window system hands a key sent from outside to the window that had
    // the focus last, shown or not: a hidden window swallows it unread.
    if (!window.isVisible() || !window.form().visible())
        return true;
    if (window.leaves_key_to_window_system(key))
        return false;
    if (key.type() == QEvent::ShortcutOverride) {
        key.accept(); // no Qt shortcut: the key goes to the model as a key press
        return true;
    }
    if (key.type() == QEvent::KeyPress) {
        window.key_pressed(key);
        if (opens_list(key) && !window.detached())
            open_focused_list(window);
    }
    return true; // the model ran KeyUp with the press
}

bool drag_event(FormWindow& window, QMouseEvent& mouse)
{
    if (!window.form().dragging())
        return false;
    QPoint global = mouse.globalPosition().toPoint();
    if (mouse.type() == QEvent::MouseMove)
        window.drag_over(global);
    else
        window.end_drag(global);
    return true;
}

}

bool InputRouter::eventFilter(QObject* watched, QEvent* event)
{
    QEvent::Type type = event->type();
    bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
    bool drag = type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if ((!key && !drag) || !watched->isWidgetType())
        return false;
    auto* window = dynamic_cast<FormWindow*>(static_cast<QWidget*>(watched)->window());
    if (!window || window->detached())
        return false;
    if (key)
        return key_event(*window, static_cast<QKeyEvent&>(*event));
    return drag_event(*window, static_cast<QMouseEvent&>(*event));
}

}
