#pragma once

#include <QObject>

namespace qtview {

// Drops the user's clicks, keys and requests to close a window while long
// work lets the events run (DoEventsWhileBusy): the windows repaint and
// follow the window system, but nothing starts, and no window goes, while
// the work still holds its state. Only a window whose form answers while
// busy (the progress notice with its Stop button, a window whose work ends
// when it closes) still gets its clicks, keys and close requests. Installed
// on the application for one run of the events.
class BusyInputFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}
