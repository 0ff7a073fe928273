#pragma once

#include "BenchFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <string>

namespace bench {

// Answers each message box the program shows once it has painted, and keeps
// when the first box painted: the moment a user sees it, which the paint of
// the windows behind it may come before or after.
class BoxAnswer : public QObject {
public:
    enum class Choice { Default, Yes };

    // Called with each box's title as it is answered. A box that asks is
    // answered by its default, or Yes.
    explicit BoxAnswer(std::function<void(const std::string&)> answered = {}, Choice choice = Choice::Default)
        : m_answered(std::move(answered))
        , m_choice(choice)
    {
        m_poll.setInterval(1);
        QObject::connect(&m_poll, &QTimer::timeout, this, [this] { watch(); });
        m_poll.start();
    }

    // Seconds since the epoch of wall_seconds at the first box's paint; 0
    // while none painted.
    double first_painted() const { return m_first_painted; }
    void forget() { m_first_painted = 0; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || watched != m_box)
            return false;
        if (m_first_painted == 0)
            m_first_painted = wall_seconds();
        QPointer<QMessageBox> box = m_box;
        m_box->removeEventFilter(this);
        m_box = nullptr;
        QTimer::singleShot(0, this, [this, box] {
            if (!box)
                return;
            if (m_answered)
                m_answered(box->windowTitle().toStdString());
            if (QAbstractButton* yes = box->button(QMessageBox::Yes); yes && m_choice == Choice::Yes)
                yes->click();
            else
                box->accept();
        });
        return false;
    }

private:
    void watch()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == m_box)
            return;
        m_box = box;
        box->installEventFilter(this);
        box->update(); // a box already painted paints again
    }

    std::function<void(const std::string&)> m_answered;
    Choice m_choice;
    QTimer m_poll;
    QPointer<QMessageBox> m_box;
    double m_first_painted = 0;
};

}
