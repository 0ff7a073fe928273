#pragma once

// Drives the started program shown by Qt (offscreen) through a list of
// steps, as a person at the keys would, while modal windows run their own
// loops; and a watchdog that notes every moment a modal window's loop runs
// with the window not shown.

#include "platform/forms/Form.h"
#include "qtview/ControlView.h"
#include "qtview/FormWindow.h"
#include "qtview/QtDriver.h"
#include "support/GenerousLimit.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace startup::testing {

// One thing a person does once the program is ready for it. An action may
// open a modal window and so not return until it closes: it runs on its own
// turn of the event loop, and the next step waits for what it shows.
struct ModalStep {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> act;
};

class ModalScript {
public:
    // Milliseconds from any start.
    using Clock = std::function<qint64()>;

    // GIVE_UP ends whatever still waits when the time is up: the actions
    // run inside the modal loops, so those must end for the run to return.
    ModalScript(std::vector<ModalStep> steps, std::function<void()> give_up, Clock clock = steady_clock())
        : m_steps(std::move(steps))
        , m_give_up(std::move(give_up))
        , m_clock(std::move(clock))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { advance(); });
    }

    // Runs the steps; true when none waited longer than MILLISECONDS for
    // its turn. The limit is each step's, not the whole script's: a long
    // script on a busy machine takes longer without anything being stuck.
    bool run(int milliseconds = keldor::testing::kGenerousLimitMs)
    {
        m_next = 0;
        m_limit = milliseconds;
        m_timed_out = false;
        m_step_since = m_clock();
        m_timer.start();
        while (m_next < m_steps.size() && !m_timed_out)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        m_timer.stop();
        return !m_timed_out;
    }
    // The step the script waited for when the time was up.
    std::string waiting_for() const { return m_next < m_steps.size() ? m_steps[m_next].what : ""; }

private:
    static Clock steady_clock()
    {
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        return [clock] { return clock->elapsed(); };
    }

    void advance()
    {
        if (m_clock() - m_step_since > m_limit) {
            m_timed_out = true;
            m_timer.stop();
            while (QWidget* box = QApplication::activeModalWidget()) {
                box->close();
                if (QApplication::activeModalWidget() == box)
                    break;
            }
            m_give_up();
            return;
        }
        if (m_next >= m_steps.size() || !m_steps[m_next].ready())
            return;
        QTimer::singleShot(0, m_steps[m_next].act);
        ++m_next;
        m_step_since = m_clock();
    }

    std::vector<ModalStep> m_steps;
    std::function<void()> m_give_up;
    std::size_t m_next = 0;
    qint64 m_limit = 0;
    bool m_timed_out = false;
    Clock m_clock;
    qint64 m_step_since = 0; // when the step now awaited became the next
    QTimer m_timer;
};

// Notes a modal window that its loop waits for while it is hidden, or not
// mapped on the screen for longer than the platform takes to map it.
class ModalWatchdog : public QObject {
public:
    explicit ModalWatchdog(qtview::QtDriver& qt)
        : m_qt(qt)
    {
        qApp->installEventFilter(this);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { check(); });
        m_timer.start();
    }
    ~ModalWatchdog() override { qApp->removeEventFilter(this); }

    const std::set<std::string>& faults() const { return m_faults; }
    // How many times a window was shown modal.
    int modal_shows() const { return m_modal_shows; }

protected:
    // A window the model shows modal that is hidden, for whatever reason, is
    // a window the window manager may never map again.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool hide = event->type() == QEvent::Hide;
        if (!hide && event->type() != QEvent::Show)
            return false;
        auto* window = dynamic_cast<qtview::FormWindow*>(watched);
        if (!window || window->detached() || !window->form().visible() || !window->form().shown_modal())
            return false;
        if (hide)
            m_faults.insert(window->form().name() + " hidden while shown modal");
        else
            ++m_modal_shows;
        return false;
    }

private:
    void check()
    {
        std::set<const forms::Form*> running;
        for (const forms::Form* form : m_qt.modal_forms()) {
            running.insert(form);
            qtview::FormWindow* window = m_qt.window_of(*form);
            if (!window) {
                m_faults.insert(form->name() + ": its loop runs without a window");
                continue;
            }
            if (!window->isVisible()) {
                m_faults.insert(form->name() + ": its loop runs with the window hidden");
                continue;
            }
            const bool exposed = window->windowHandle() && window->windowHandle()->isExposed();
            int& unexposed = m_unexposed[form];
            unexposed = exposed ? 0 : unexposed + 1;
            if (unexposed > 40)
                m_faults.insert(form->name() + ": its loop runs with the window unmapped");
        }
        std::erase_if(m_unexposed, [&](const auto& entry) { return !running.contains(entry.first); });
    }

    qtview::QtDriver& m_qt;
    QTimer m_timer;
    std::set<std::string> m_faults;
    int m_modal_shows = 0;
    std::map<const forms::Form*, int> m_unexposed;
};

// Where a person's keys land in a window: its focused widget.
inline QWidget* key_target(qtview::QtDriver& qt, const forms::Form& form)
{
    qtview::FormWindow* window = qt.window_of(form);
    if (!window)
        return nullptr;
    return window->focusWidget() ? window->focusWidget() : window;
}

inline void press(qtview::QtDriver& qt, const forms::Form& form, Qt::Key key)
{
    if (QWidget* target = key_target(qt, form))
        QTest::keyClick(target, key);
}

inline void click(qtview::QtDriver& qt, const forms::Control& control)
{
    qtview::FormWindow* window = qt.window_of(control.form());
    qtview::ControlView* view = window ? window->view_of(control) : nullptr;
    if (view && view->widget())
        QTest::mouseClick(view->widget(), Qt::LeftButton);
}

// The box (message box, question) the program shows now, if any.
inline QDialog* shown_box()
{
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box : nullptr;
}

inline void press_in_box(Qt::Key key)
{
    if (QDialog* box = shown_box())
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
}

}
