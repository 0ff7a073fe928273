#pragma once

// The option rows of the Keys table as the options load read them, key by
// key. The windows that change options show what that load read, so their
// saves check, inside their writing transaction, that each key they write
// is still stored so: another copy's change since then is never written
// over unseen.

#include <map>
#include <string>
#include <vector>

#include "platform/dao/Database.h"
#include "services/LoadedRow.h"

namespace settings {

class LoadedKeys {
public:
    // Keeps the rows of `key` as stored now (no row is kept as no row),
    // and gives them.
    const services::LoadedRow& Keep(dao::Database& db, const std::string& key);

    // Whether each of `keys` was kept and is still stored as it was.
    bool StillStored(dao::Database& db, const std::vector<std::string>& keys) const;

    // Whether each of `keys` was kept: the options load that shows them
    // read them.
    bool Kept(const std::vector<std::string>& keys) const;

    // Takes over the rows `newer` kept, leaving the other keys as they are.
    void Update(const LoadedKeys& newer);

private:
    std::map<std::string, services::LoadedRow> m_rows;
};

// What the last options load kept.
LoadedKeys& loaded_keys();

// Reads `keys` again after a save wrote them, inside its transaction; the
// caller hands the result to loaded_keys().Update() once it committed.
LoadedKeys ReadKeys(dao::Database& db, const std::vector<std::string>& keys);

}
