/*
 * Keeps a list of picked categories and checks it against the stored ones; listed_in records those
 * no longer stored, and told_removed reports from that record, so the check comes first.
 */
#include "services/PickedCategories.h"

#include <algorithm>

#include "platform/vb/Strings.h"
#include "services/LookupValues.h"

namespace services {

PickedCategories::PickedCategories(std::vector<std::string> picked)
    : m_picked(std::move(picked))
{
    // Kept names stay untrimmed; the lookup gets them as picked.
    std::erase_if(m_picked, [](const std::string& category) { return vb::Trim(category).empty(); });
}

bool PickedCategories::listed_in(dao::Database& db)
{
    // Starting afresh keeps a repeated check from reporting earlier results.
    m_removed.clear();
    // Picks A, B, A with A gone record A once.
    for (const std::string& category : m_picked)
        if (!LookupValueIsStored(db, LookupList::Category, category) && !removed(category))
            m_removed.push_back(category);
    return m_removed.empty();
}

bool PickedCategories::removed(const std::string& category) const
{
    return std::find(m_removed.begin(), m_removed.end(), category) != m_removed.end();
}

bool PickedCategories::told_removed(const std::string& outcome, const std::string& retry) const
{
    if (m_removed.empty())
        return false;
    std::vector<RemovedLookup> removed;
    for (const std::string& category : m_removed)
        removed.push_back({ LookupList::Category, category });
    LetGoOfRemovedLookups(removed, outcome, retry);
    return true;
}

}
