#pragma once

#include "platform/vb/Variant.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace forms {

// What a record source hands its rows to, as it reads them.
class RowSink {
public:
    virtual ~RowSink() = default;
    // The names of the fields, once, before any record.
    virtual void take_fields(const std::vector<std::string>& names) = 0;
    // One record, a value per field; the values are valid during the call only.
    virtual void take_row(const std::vector<vb::Variant>& values) = 0;
};

// What a Data control binds to: an open query. Reading hands its field names
// and then its records, one by one, to a sink and keeps none of them, so that
// a large result lives only in the grid that shows it. The database layer
// provides it through the opener below, so the forms model needs no database
// of its own.
class RowSource {
public:
    virtual ~RowSource() = default;
    // Raises the database's error (a vb::Error) when it refuses the query,
    // possibly after some rows.
    virtual void read(RowSink& sink) = 0;
};

// What a Data control asks for when it refreshes.
struct RowSourceRequest {
    std::string database_name;
    std::string connect;
    std::string record_source; // SQL text or the name of a saved query
    bool exclusive = false;
    bool read_only = false;
};

// Opens a record source, raising the database's error (a vb::Error) when the
// database cannot be opened. The source stays open while the Data control
// holds it.
using RowSourceOpener = std::function<std::unique_ptr<RowSource>(const RowSourceRequest&)>;
void set_row_source_opener(RowSourceOpener opener);
const RowSourceOpener& row_source_opener();

}
