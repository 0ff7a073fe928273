#pragma once

#include <string>
#include <vector>

#include "platform/vb/Variant.h"

namespace dao {

// One row of a query being read by Database::ReadRows, valid only during the
// call that hands it over. Its values read as a recordset's would.
class RowView {
public:
    virtual ~RowView() = default;
    virtual int size() const = 0; // the query's columns
    virtual vb::Variant value(int column) const = 0;
};

// Takes the rows of a query as the engine gives them (Database::ReadRows).
class RowReader {
public:
    virtual ~RowReader() = default;
    // The names of the columns, once, before any row.
    virtual void columns(const std::vector<std::string>& names) = 0;
    virtual void row(const RowView& row) = 0;
};

}
