/*
 * Shows load warnings at once, or queues them while the shared count of holds is above zero.
 */
#include "items/LoadWarnings.h"

#include <vector>

namespace items {

namespace {

struct Held {
    int holds = 0;
    std::vector<std::function<void()>> boxes; // of the item loaded last
};

Held& held()
{
    static Held state;
    return state;
}

}

HeldLoadWarnings::HeldLoadWarnings() { ++held().holds; }

HeldLoadWarnings::~HeldLoadWarnings()
{
    // After show() the count is already lowered; lowering it twice would end an outer hold early.
    if (m_ended)
        return;
    if (--held().holds == 0)
        held().boxes.clear();
}

void HeldLoadWarnings::show()
{
    if (m_ended)
        return;
    m_ended = true;
    if (--held().holds > 0)
        return;
    // The queue is emptied before the boxes run, so a load started from one cannot disturb this
    // loop.
    const std::vector<std::function<void()>> boxes = std::move(held().boxes);
    held().boxes.clear();
    for (const auto& box : boxes)
        box();
}

void LoadOfItemBegins()
{
    if (held().holds > 0)
        held().boxes.clear();
}

void WarnAboutLoadedItem(std::function<void()> box)
{
    if (held().holds > 0) {
        held().boxes.push_back(std::move(box));
        return;
    }
    box();
}

}
