#pragma once

#include <string>

namespace lookups {

// What a lookup button hands the lookup table editor, and what it gets back.
// The statements hold "__%__" where the value goes; the editor binds the
// value there as a parameter and never changes the texts.
struct LookupRequest {
    std::string gLookupKind;      // "CurrType", "DepPeriod", "Units", ... "Country"
    std::string gLookupInsertSql;
    std::string gLookupDeleteSql;
    std::string gLookupInUseSql;  // a SELECT on Equip; "__%__" may occur several times
    std::string gLookupResult;    // the value picked; "" when nothing was
    std::string gLookupPrevText;  // the combo box's text before the editor opened
    std::string gInUseTag;        // the sibling add-in that last said it uses a value
};

LookupRequest& lookup_request();

}
