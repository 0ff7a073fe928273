#pragma once

#include <QElapsedTimer>

#include <memory>

class QProgressDialog;
class QWidget;

namespace qtview {

// The note of a print going out, "Printing... please wait." with a Stop
// button, over `owner` once the print lasts more than a moment. The
// window's events run a few times a second while it stands: enough to
// draw it and take a click on Stop, and too seldom for a long page still
// laid out in the preview behind it to take the print's time.
class PrintProgress {
public:
    explicit PrintProgress(QWidget* owner);
    ~PrintProgress();
    PrintProgress(const PrintProgress&) = delete;
    PrintProgress& operator=(const PrintProgress&) = delete;

    // Shows how far the print has come, in percent. False once Stop was
    // pressed.
    bool carry_on(int percent);
    // Lets the window's events run for a while with the note up, as the
    // print waits on something outside. False once Stop was pressed.
    bool wait(int milliseconds);

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_since_events;
    QElapsedTimer m_since_shown;
    int m_percent = 0;
};

}
