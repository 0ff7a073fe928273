/*
 * Stores Keys rows in a map by key, so that a save can later ask whether they still stand as they
 * were read.
 */
#include "settings/LoadedKeys.h"

#include <algorithm>

namespace settings {

const services::LoadedRow& LoadedKeys::Keep(dao::Database& db, const std::string& key)
{
    // Reading a key again replaces its entry; the returned reference points into the map, so it
    // shows the new rows after a later Keep of that key.
    return m_rows.insert_or_assign(key, services::LoadedRow::ReadSet(db, "Keys", "Key", key)).first->second;
}

bool LoadedKeys::StillStored(dao::Database& db, const std::vector<std::string>& keys) const
{
    for (const std::string& key : keys) {
        const auto kept = m_rows.find(key);
        // A key that was never kept counts as changed; an empty list gives true.
        if (kept == m_rows.end() || !kept->second.StillStored(db))
            return false;
    }
    return true;
}

bool LoadedKeys::Kept(const std::vector<std::string>& keys) const
{
    return std::ranges::all_of(keys, [this](const std::string& key) { return m_rows.contains(key); });
}

void LoadedKeys::Update(const LoadedKeys& newer)
{
    for (const auto& [key, rows] : newer.m_rows)
        m_rows.insert_or_assign(key, rows);
}

LoadedKeys& loaded_keys()
{
    static LoadedKeys loaded;
    return loaded;
}

LoadedKeys ReadKeys(dao::Database& db, const std::vector<std::string>& keys)
{
    LoadedKeys read;
    for (const std::string& key : keys)
        read.Keep(db, key);
    return read;
}

}
