#pragma once

// What the DAO objects share behind their handles; private to platform/dao.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/Connection.h"
#include "platform/dao/RowSet.h"
#include "platform/dao/TableSchema.h"
#include "platform/vb/Variant.h"

namespace dao::detail {

struct FieldState;

// A collection of fields: a table definition's or a recordset's.
class FieldOwner {
public:
    virtual ~FieldOwner() = default;
    virtual long field_count() const = 0;
    virtual long find_field(std::string_view name) const = 0; // -1 when missing
    virtual std::shared_ptr<FieldState> field_at(long index) = 0;
    virtual void append_field(const std::shared_ptr<FieldState>& field);
    virtual void delete_field(std::string_view name);
};

struct TableDefState;
struct RecordsetState;

struct FieldState {
    FieldDefinition definition;
    std::weak_ptr<TableDefState> table; // set once appended to a table definition
    std::weak_ptr<RecordsetState> recordset;
    // The same recordset, for reading a value without taking a share of it:
    // valid while `recordset` has not expired.
    RecordsetState* reading { nullptr };
    int column { -1 };
};

struct TableDefState : FieldOwner, std::enable_shared_from_this<TableDefState> {
    std::string name;
    // Set once the table exists in a database: changes then go to the file.
    std::shared_ptr<Connection> connection;
    std::vector<std::shared_ptr<FieldState>> fields;

    long field_count() const override { return static_cast<long>(fields.size()); }
    long find_field(std::string_view name) const override;
    std::shared_ptr<FieldState> field_at(long index) override;
    void append_field(const std::shared_ptr<FieldState>& field) override;
    void delete_field(std::string_view name) override;

    std::vector<FieldDefinition> definitions() const;
    // Rebuilds the table with one field's definition changed, for a rename
    // or a change of AllowZeroLength or DefaultValue.
    void change_field(const FieldState& field, const FieldDefinition& changed);
};

struct RecordsetState : FieldOwner, std::enable_shared_from_this<RecordsetState> {
    enum class EditMode { None, Add, Edit };

    std::shared_ptr<Connection> connection;
    std::vector<std::string> names; // the visible columns
    // The table column each visible column reads, "" for a calculated one.
    std::vector<std::string> source_columns;
    RowSet rows;
    std::vector<bool> deleted;
    long live_count { 0 };
    long position { 0 };
    bool bof { true };
    bool eof { true };
    long visited { 0 };
    bool count_known { false };
    std::string table; // set when rows can be added, changed and deleted
    int rowid_column { -1 };
    EditMode mode { EditMode::None };
    std::vector<vb::Variant> buffer;
    std::vector<bool> dirty;
    bool closed { false };
    bool no_match { false };

    long field_count() const override { return static_cast<long>(names.size()); }
    long find_field(std::string_view name) const override;
    std::shared_ptr<FieldState> field_at(long index) override;

    void require_open() const;
    void require_current() const;
    vb::Variant value(int column) const;
    void set_value(int column, const vb::Variant& value);
};

}
