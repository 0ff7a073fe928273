#pragma once

#include "platform/vb/Variant.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace forms {

// What a Data control binds to: an open query with its field names and its
// rows. The database layer provides it through the opener below, so the
// forms model needs no database of its own.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual std::vector<std::string> field_names() const = 0;
    virtual std::vector<std::vector<vb::Variant>> rows() const = 0;
};

// What a Data control asks for when it refreshes.
struct RowSourceRequest {
    std::string database_name;
    std::string connect;
    std::string record_source; // SQL text or the name of a saved query
    bool exclusive = false;
    bool read_only = false;
};

// Opens a record source, raising the database's error (a vb::Error) when it
// refuses the SQL. The source stays open while the Data control holds it.
using RowSourceOpener = std::function<std::unique_ptr<RowSource>(const RowSourceRequest&)>;
void set_row_source_opener(RowSourceOpener opener);
const RowSourceOpener& row_source_opener();

}
