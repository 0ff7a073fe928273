#include "qtview/views/DeferredReset.h"

#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace qtview {

namespace {

// Boxes opening that have not painted yet, and the refreshes waiting for
// them.
int g_boxes_unpainted = 0;

std::vector<DeferredReset*>& held_resets()
{
    static std::vector<DeferredReset*> held;
    return held;
}

// Tells its box's guard of the box's first paint.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget& box, BoxPaintsFirst& guard)
        : QObject(&box)
        , m_guard(guard)
    {
        box.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // After this paint and the flush of the box's whole window.
            QTimer::singleShot(0, this, [this] { m_guard.painted(); });
        }
        return false;
    }

private:
    BoxPaintsFirst& m_guard;
    bool m_seen = false;
};

}

DeferredReset::~DeferredReset() { std::erase(held_resets(), this); }

bool DeferredReset::held_for_box()
{
    if (g_boxes_unpainted == 0)
        return false;
    if (std::find(held_resets().begin(), held_resets().end(), this) == held_resets().end())
        held_resets().push_back(this);
    return true;
}

BoxPaintsFirst::BoxPaintsFirst(QWidget& box)
    : m_watch(new FirstPaintWatch(box, *this))
{
    ++g_boxes_unpainted;
}

BoxPaintsFirst::~BoxPaintsFirst()
{
    release();
    delete m_watch;
}

void BoxPaintsFirst::painted() { release(); }

void BoxPaintsFirst::release()
{
    if (m_released)
        return;
    m_released = true;
    if (--g_boxes_unpainted > 0)
        return;
    // A refresh may mark another one, or end a view that held one.
    while (!held_resets().empty()) {
        DeferredReset* reset = held_resets().front();
        held_resets().erase(held_resets().begin());
        reset->flush();
    }
}

}
