#pragma once

#include <QObject>

#include <functional>

namespace qtview {

// The model's lists change one entry at a time (a fill adds thousands, each
// with its own notification). A Qt model over them takes the changes in
// one go: a change marks it stale and posts one refresh, and anything that
// needs the rows first (a selection set by code) refreshes at once.
class DeferredReset {
public:
    explicit DeferredReset(QObject& owner, std::function<void()> refresh)
        : m_owner(owner)
        , m_refresh(std::move(refresh))
    {
    }

    bool stale() const { return m_stale; }

    void mark()
    {
        m_stale = true;
        if (m_posted)
            return;
        m_posted = true;
        QMetaObject::invokeMethod(&m_owner, [this] {
            m_posted = false;
            flush();
        }, Qt::QueuedConnection);
    }

    void flush()
    {
        if (!m_stale)
            return;
        m_stale = false;
        m_refresh();
    }

private:
    QObject& m_owner;
    std::function<void()> m_refresh;
    bool m_stale = false;
    bool m_posted = false;
};

}
