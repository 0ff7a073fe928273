#pragma once

#include <QObject>
#include <QWidget>

#include <functional>

namespace qtview {

// The model's lists change one entry at a time (a fill adds thousands, each
// with its own notification). A Qt model over them takes the changes in
// one go: a change marks it stale and posts one refresh, and anything that
// needs the rows first (a selection set by code) refreshes at once. The
// owner's parent is the view showing it: while the rows, the selection and
// the scroll position are set, that view does not paint, so it paints once,
// with all of them in place.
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

    // Stale, without a refresh of its own: the next mark or flush takes the
    // change in.
    void hold() { m_stale = true; }

    void flush()
    {
        if (!m_stale)
            return;
        m_stale = false;
        UpdatesSuspended suspended(qobject_cast<QWidget*>(m_owner.parent()));
        m_refresh();
    }

private:
    class UpdatesSuspended {
    public:
        explicit UpdatesSuspended(QWidget* view)
            : m_view(view && view->updatesEnabled() ? view : nullptr)
        {
            if (m_view)
                m_view->setUpdatesEnabled(false);
        }
        ~UpdatesSuspended()
        {
            if (m_view)
                m_view->setUpdatesEnabled(true);
        }
        UpdatesSuspended(const UpdatesSuspended&) = delete;
        UpdatesSuspended& operator=(const UpdatesSuspended&) = delete;

    private:
        QWidget* m_view;
    };

    QObject& m_owner;
    std::function<void()> m_refresh;
    bool m_stale = false;
    bool m_posted = false;
};

}
