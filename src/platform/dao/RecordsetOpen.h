#pragma once

// Opening a recordset; private to platform/dao.

#include <memory>
#include <string_view>

#include "platform/dao/Constants.h"
#include "platform/dao/RowReader.h"

namespace dao::detail {

struct Connection;
struct RecordsetState;

// Reads every row of a table, a saved query or a SELECT statement. Anything
// that would change the file is refused with error 3219.
std::shared_ptr<RecordsetState> open_recordset(
    const std::shared_ptr<Connection>& connection, std::string_view source, const Params& params);

// The same rows, handed to `reader` as they are read, on a statement of their
// own, so that the reader may use the connection meanwhile.
void read_rows(const std::shared_ptr<Connection>& connection, std::string_view source, const Params& params,
    RowReader& reader);

}
