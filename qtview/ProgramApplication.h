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
//
// Qt takes the C library's locale from the environment as it starts: the
// program's numbers (what it stores, compares and hands to the workbook
// library) then go back to "C", as Qt advises, while dates and the numbers
// shown keep the user's region, which the program asks for by itself.
class ProgramApplication : public QApplication {
public:
    ProgramApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}
