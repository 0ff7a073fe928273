/*
 * Parks item lines under the normalised identifier of the parent they wait for, and hands them
 * back once that parent is stored or the file is through.
 */
#include "transfer/WaitingForParents.h"

#include "platform/vb/Strings.h"
#include "services/ItemRegistry.h"

#include <algorithm>
#include <iterator>

namespace transfer {

namespace {

}

void WaitingForParents::wait(WaitingLine line)
{
    // Worked out first, because the next statement moves the line away.
    const std::string parent = services::HeldItemId(line.parent);
    m_by_parent[parent].push_back(std::move(line));
}

std::vector<WaitingLine> WaitingForParents::released_by(const std::string& id)
{
    const auto found = m_by_parent.find(services::HeldItemId(id));
    if (found == m_by_parent.end())
        return {};
    std::vector<WaitingLine> released = std::move(found->second);
    m_by_parent.erase(found);
    return released;
}

std::vector<WaitingLine> WaitingForParents::take_remaining()
{
    std::vector<WaitingLine> remaining;
    for (auto& [parent, lines] : m_by_parent)
        std::move(lines.begin(), lines.end(), std::back_inserter(remaining));
    m_by_parent.clear();
    // The map is ordered by parent, so the file's order is restored by line number.
    std::ranges::sort(remaining, {}, &WaitingLine::number);
    return remaining;
}

}
