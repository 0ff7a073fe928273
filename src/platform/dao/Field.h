#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/vb/Variant.h"

namespace dao {

namespace detail {
struct FieldState;
class FieldOwner;
}

// A column: of a table definition (name, type, size, AllowZeroLength,
// DefaultValue) or of a recordset's current row (name and Value). A default
// constructed Field is Nothing.
//
// Changing a property of a field that belongs to a table in a database changes
// the table itself, as DAO does: a rename renames the column, AllowZeroLength
// and DefaultValue take effect for every later insert and update.
class Field {
public:
    Field() = default;
    explicit Field(std::shared_ptr<detail::FieldState> state);

    bool IsNothing() const { return !m_state; }

    std::string Name() const;
    void SetName(std::string_view name);
    int Type() const;  // dbText, dbMemo, ...
    long Size() const; // characters of a text field; 0 for memo
    bool AllowZeroLength() const;
    void SetAllowZeroLength(bool allow);
    // The Jet default expression as written: "" (two double quotes) is the
    // empty text, "x" a text, 12 a number; empty for none.
    std::string DefaultValue() const;
    void SetDefaultValue(std::string_view expression);

    // The value in the recordset's current row; Null stays Null. Writing is
    // allowed between AddNew or Edit and Update.
    vb::Variant Value() const;
    void SetValue(const vb::Variant& value);

    const std::shared_ptr<detail::FieldState>& state() const { return m_state; }

private:
    std::shared_ptr<detail::FieldState> m_state;
};

// The fields of a table definition or of a recordset. Names are matched
// without regard to case.
class Fields {
public:
    Fields() = default;
    explicit Fields(std::shared_ptr<detail::FieldOwner> owner);

    long Count() const;
    bool Exists(std::string_view name) const;
    Field operator()(std::string_view name) const; // error 3265 when missing
    Field operator()(long index) const;            // 0-based

    // Table definitions only: appending to a table of a database adds the
    // column at once; deleting drops it.
    void Append(const Field& field);
    void Delete(std::string_view name);

private:
    std::shared_ptr<detail::FieldOwner> m_owner;
};

}
