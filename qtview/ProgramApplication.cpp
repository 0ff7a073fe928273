#include "qtview/ProgramApplication.h"

#include "qtview/FormWindow.h"

#include <QPointer>

#include <clocale>

namespace qtview {

namespace {

FormWindow* form_window_of(QObject* receiver)
{
    if (!receiver || !receiver->isWidgetType())
        return nullptr;
    return dynamic_cast<FormWindow*>(static_cast<QWidget*>(receiver)->window());
}

}

ProgramApplication::ProgramApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    std::setlocale(LC_NUMERIC, "C");
}

bool ProgramApplication::notify(QObject* receiver, QEvent* event)
{
    FormWindow* window = form_window_of(receiver);
    if (!window)
        return QApplication::notify(receiver, event);
    // Held while its event is handled; the pointer guards a window dropped
    // with every other (a test between its cases, the end of the program).
    struct Handling {
        explicit Handling(FormWindow* w)
            : window(w)
        {
            window->event_begins();
        }
        ~Handling()
        {
            if (window)
                window->event_ends();
        }
        QPointer<FormWindow> window;
    } handling(window);
    return QApplication::notify(receiver, event);
}

}
