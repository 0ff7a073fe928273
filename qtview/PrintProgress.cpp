#include "qtview/PrintProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QScreen>
#include <QThread>

namespace qtview {

namespace {

constexpr qint64 kEventsEvery = 100; // milliseconds
constexpr int kShowAfter = 500;      // milliseconds
constexpr unsigned long kWaitStep = 20;

}

PrintProgress::PrintProgress(QWidget* owner)
{
    // A preview that prints at once stands off the screen: its progress
    // shows in the middle of the screen instead.
    if (owner && owner->screen() && !owner->screen()->availableGeometry().intersects(owner->frameGeometry()))
        owner = nullptr;
    m_dialog = std::make_unique<QProgressDialog>(
        QStringLiteral("Printing... please wait."), QStringLiteral("Stop"), 0, 100, owner);
    m_dialog->setWindowTitle(QStringLiteral("Print"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(kShowAfter);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_since_shown.start();
}

PrintProgress::~PrintProgress() = default;

bool PrintProgress::carry_on(int percent)
{
    m_percent = percent;
    if (m_since_events.isValid() && m_since_events.elapsed() < kEventsEvery)
        return true;
    m_since_events.restart();
    m_dialog->setValue(percent);
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

// The note shows by how far the print has come, which stands still while
// it waits: it is shown once the print has lasted its moment.
bool PrintProgress::wait(int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds) {
        if (!m_dialog->isVisible() && m_since_shown.elapsed() >= kShowAfter)
            m_dialog->show();
        if (!carry_on(m_percent))
            return false;
        QThread::msleep(kWaitStep);
    }
    return true;
}

}
