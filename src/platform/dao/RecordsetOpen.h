#pragma once

// Opening a recordset; private to platform/dao.

#include <memory>
#include <string_view>

#include "platform/dao/Constants.h"

namespace dao::detail {

struct Connection;
struct RecordsetState;

// Reads every row of a table, a saved query or a SELECT statement. Anything
// that would change the file is refused with error 3219.
std::shared_ptr<RecordsetState> open_recordset(
    const std::shared_ptr<Connection>& connection, std::string_view source, const Params& params);

}
