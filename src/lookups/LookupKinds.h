#pragma once

#include <string>

#include "services/LookupValues.h"

namespace lookups {

// The sibling add-ins' test of a kind whose values they may use, with the
// sentence that refuses the delete.
struct SiblingUse {
    bool (*inUse)(const std::string& value, std::string& inUseTag);
    const char* refusal;
};

// Everything that differs between the lookup tables the editor serves.
struct LookupKind {
    const char* kind; // gLookupKind
    services::LookupList list;
    const char* insertSql;
    const char* deleteSql;
    const char* inUseSql;
    void (*filler)(); // reloads the main window's list of the table
    const SiblingUse* siblingUse; // nullptr: no sibling uses the kind
};

// The kind of that name; nullptr for an unknown one.
const LookupKind* find_lookup_kind(const std::string& kind);

}
