/*
 * Gives each case a fresh driver on one shared offscreen application, and helps cases deal with
 * Qt's event queue. SetUp makes the application before the driver, and TearDown clears windows,
 * forms and the error reporter so that none reaches the next case. Queued work needs a running
 * loop: wait_until and settle turn it by hand, while when_modal acts from inside a dialog's own
 * loop.
 */
#include "QtTestSupport.h"

#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "qtview/ControlView.h"
#include "qtview/OffscreenApplication.h"
#include "qtview/Convert.h"
#include "qtview/FormWindow.h"
#include "qtview/ModelCall.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace qtview::test {

QApplication& application()
{
    return qtview::offscreen_application();
}

void QtFixture::SetUp()
{
    application();
    m_driver = std::make_unique<QtDriver>();
    set_error_reporter([this](const std::string& text) { m_errors.push_back(text); });
}

void QtFixture::TearDown()
{
    if (m_driver->ended()) {
        // Ending the program asked every event loop to end, and each one
        // begun after it would end at once: the application's own loop,
        // run once, takes that back for the cases after this one.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
    }
    // Windows are dropped while the driver still exists. The error reporter refers to this fixture
    // and must be taken off before the fixture dies.
    m_driver->drop_all_windows();
    forms::reset_windows();
    m_driver.reset();
    set_error_reporter({});
    settle();
}

bool QtFixture::wait_until(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void QtFixture::settle()
{
    // Handling one event can queue others, hence more than one round.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents(QEventLoop::AllEvents);
    // Outside a running event loop, what was left to delete goes only when asked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void QtFixture::when_modal(std::function<void(QWidget&)> action)
{
    auto* poll = new QTimer();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Stopped before the action, which may open another event loop where the timer would fire
        // again; deleted later because this runs inside its own signal.
        poll->stop();
        poll->deleteLater();
        action(*modal);
    });
    poll->start();
}

void QtViewTest::TearDown()
{
    forms::screen().clear_override();
    QtFixture::TearDown();
}

gallery::frmGallery& QtViewTest::show_gallery()
{
    auto& form = forms::instance<gallery::frmGallery>();
    form.show();
    window = m_driver->window_of(form);
    EXPECT_NE(window, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    settle();
    return form;
}

QWidget* QtViewTest::widget_of(const forms::Control& control) const
{
    return window->view_of(control)->widget();
}

QRect QtViewTest::expected_place(const forms::Control& control)
{
    QRect place = to_px(control.left(), control.top(), control.width(), control.height());
    // A horizontal line has no height, so a rectangle of 100 by 0 becomes 101 by 1 and is no
    // longer empty.
    if (control.kind() == forms::ControlKind::Line)
        place.adjust(0, 0, 1, 1); // room for the pen
    return place;
}

QString output_file(const QString& name)
{
    return QStringLiteral(KELDOR_QT_OUTPUT_DIR) + u'/' + name;
}

}
