#pragma once

#include <QObject>
#include <QPointer>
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
//
// A box that opens paints before the refreshes posted for it: what the
// program changed just before its box (an item let go of in a tree of
// millions of rows) would otherwise keep the box from showing while every
// row is laid out anew. The views take the change in once the box has
// painted, or when it closes, whichever comes first (BoxPaintsFirst).
class DeferredReset {
public:
    explicit DeferredReset(QObject& owner, std::function<void()> refresh)
        : m_owner(owner)
        , m_refresh(std::move(refresh))
    {
    }
    ~DeferredReset();
    DeferredReset(const DeferredReset&) = delete;
    DeferredReset& operator=(const DeferredReset&) = delete;

    bool stale() const { return m_stale; }

    void mark()
    {
        m_stale = true;
        if (m_posted)
            return;
        m_posted = true;
        QMetaObject::invokeMethod(&m_owner, [this] {
            m_posted = false;
            if (!held_for_box())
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
    // Whether a box is opening and has not painted yet: then the refresh
    // waits for it, and this one is flushed when it has.
    bool held_for_box();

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

// Held while a box opens: the refreshes posted until it has painted wait
// for its first paint, or for its end when it closes unpainted.
class BoxPaintsFirst {
public:
    explicit BoxPaintsFirst(QWidget& box);
    ~BoxPaintsFirst();
    BoxPaintsFirst(const BoxPaintsFirst&) = delete;
    BoxPaintsFirst& operator=(const BoxPaintsFirst&) = delete;

    // The box has painted: the refreshes held for it run once what it
    // painted is on the screen.
    void painted();

private:
    void release();

    QPointer<QObject> m_watch; // a child of the box
    bool m_released = false;
};

}
