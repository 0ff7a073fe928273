#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace startup::testing {

// Whatever box a window asks while it is used, the person declines (Escape).
class Decliner {
public:
    Decliner()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->reject();
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

}
