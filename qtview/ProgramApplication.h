#pragma once

#include <QApplication>

namespace qtview {

// The application of the program, and of the test and benchmark programs
// that draw its windows. It counts the events of each form's window that
// are being handled, nested loops in their handlers included, so that a
// window whose form unloads under one of its own handlers (Esc while a
// print button's handler lets events run) stays until that handler is
// done: Qt carries on with the handler's event on the window once the
// handler returns (FormWindow::go).
class ProgramApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;
};

}
