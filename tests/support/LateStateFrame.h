#pragma once

// A window manager that gives a window the frame of a state only after the
// program has undone the state, as openbox does with a state the window does
// not offer: it tells the window the state first, and sizes the window for
// it once the window is back in its normal state.

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace keldor::testing {

class LateStateFrame : public QObject {
public:
    // Once WINDOW goes from STATE back to the normal state, the window
    // system gives it FRAME (its client area's place and size).
    LateStateFrame(QWidget& window, Qt::WindowState state, QRect frame)
        : m_window(&window)
        , m_state(state)
        , m_frame(frame)
    {
        window.installEventFilter(this);
    }
    ~LateStateFrame() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }
    LateStateFrame(const LateStateFrame&) = delete;
    LateStateFrame& operator=(const LateStateFrame&) = delete;

    // The window has had the frame.
    bool landed() const { return m_landed; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && m_given
            && static_cast<QResizeEvent*>(event)->size() == m_frame.size())
            m_landed = true;
        if (event->type() != QEvent::WindowStateChange || m_given)
            return false;
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (!change->oldState().testFlag(m_state) || m_window->windowState() != Qt::WindowNoState)
            return false;
        m_given = true;
        QTimer::singleShot(0, m_window, [window = m_window, frame = m_frame] {
            if (window && window->windowHandle())
                window->windowHandle()->setGeometry(frame);
        });
        return false;
    }

private:
    QPointer<QWidget> m_window;
    Qt::WindowState m_state;
    QRect m_frame;
    bool m_given = false;
    bool m_landed = false;
};

}
