#pragma once

#include "platform/dao/Constants.h"

#include <string>
#include <string_view>

namespace lookups::detail {

// A statement with "__%__" (quoted or not) turned into parameters, and the
// value once for each of them.
struct BoundStatement {
    std::string sql;
    dao::Params params;
};

BoundStatement bind_value(std::string_view sql, const std::string& value);

// A SELECT that stops at its first row: enough to tell whether any exists.
std::string first_row_only(std::string_view select);

}
