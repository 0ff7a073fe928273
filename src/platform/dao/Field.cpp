/*
 * Gives access to columns through light handles: a Field shares a FieldState, and a Fields shares
 * the owner that finds, appends and deletes them. A state with a negative column belongs to a
 * table definition; otherwise it stands for a recordset's column and holds the recordset weakly,
 * so asking for its name or value once that is gone raises an error. Setters alter a copy of the
 * definition and pass it to change, which applies it.
 */
#include "platform/dao/Field.h"

#include "platform/dao/Constants.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/SqlNames.h"
#include "platform/dao/State.h"

namespace dao {

using detail::FieldState;

namespace {

[[noreturn]] void nothing()
{
    detail::raise(errc::kObjectNotSet, "Object variable or With block variable not set.", detail::kSourceField);
}

[[noreturn]] void invalid_operation()
{
    detail::raise(errc::kInvalidOperation, "Invalid operation.", detail::kSourceField);
}

const FieldState& state_of(const std::shared_ptr<FieldState>& state)
{
    if (!state)
        nothing();
    return *state;
}

[[noreturn]] void recordset_gone()
{
    detail::raise(errc::kObjectClosed, "Object invalid or no longer set.", detail::kSourceField);
}

// Null means a table field and an exception means a lost recordset, so the setters can use the
// result as the test that refuses recordset fields. The returned pointer keeps the recordset alive
// while the caller works.
std::shared_ptr<detail::RecordsetState> recordset_of(const FieldState& state)
{
    if (state.column < 0)
        return nullptr;
    auto recordset = state.recordset.lock();
    if (!recordset)
        recordset_gone();
    return recordset;
}

// A value is read once per field and row of every scan: the recordset is
// checked to be alive rather than shared for the read, which would cost two
// atomic operations each time. Reads run on the thread that uses the
// recordset, so it cannot go in between.
const detail::RecordsetState& reading_recordset(const FieldState& state)
{
    if (state.column < 0)
        invalid_operation();
    // This check must come before reading is followed, since nothing here holds the recordset
    // alive.
    if (state.recordset.expired())
        recordset_gone();
    return *state.reading;
}

// A table field's definition changes the table itself once the table is in
// a database; before that it only changes the definition.
void change(const std::shared_ptr<FieldState>& state, const detail::FieldDefinition& changed)
{
    auto table = state->table.lock();
    if (table && table->connection) {
        table->change_field(*state, changed);
        return;
    }
    // Setting AllowZeroLength or DefaultValue comes through here with the name unchanged, and the
    // field would then find itself in the table; the search is therefore made only for a new name.
    if (table && !detail::same_name(changed.name, state->definition.name) && table->find_field(changed.name) >= 0)
        detail::raise(errc::kFieldDefinedTwice, "Cannot define field more than once.", detail::kSourceField);
    state->definition = changed;
}

}

Field::Field(std::shared_ptr<FieldState> state)
    : m_state(std::move(state))
{
}

std::string Field::Name() const
{
    const FieldState& state = state_of(m_state);
    if (auto recordset = recordset_of(state))
        return recordset->names[static_cast<std::size_t>(state.column)];
    return state.definition.name;
}

void Field::SetName(std::string_view name)
{
    if (recordset_of(state_of(m_state)))
        invalid_operation();
    // Working on a copy means a name refused as a duplicate leaves the old definition in place.
    detail::FieldDefinition changed = m_state->definition;
    changed.name = std::string(name);
    change(m_state, changed);
}

int Field::Type() const
{
    // Answered from the definition for recordset fields as well, without asking whether the
    // recordset still exists.
    return state_of(m_state).definition.type;
}

long Field::Size() const
{
    return state_of(m_state).definition.size;
}

bool Field::AllowZeroLength() const
{
    return state_of(m_state).definition.allow_zero_length;
}

void Field::SetAllowZeroLength(bool allow)
{
    if (recordset_of(state_of(m_state)))
        invalid_operation();
    detail::FieldDefinition changed = m_state->definition;
    changed.allow_zero_length = allow;
    change(m_state, changed);
}

std::string Field::DefaultValue() const
{
    return state_of(m_state).definition.default_value;
}

void Field::SetDefaultValue(std::string_view expression)
{
    if (recordset_of(state_of(m_state)))
        invalid_operation();
    detail::FieldDefinition changed = m_state->definition;
    changed.default_value = std::string(expression);
    change(m_state, changed);
}

vb::Variant Field::Value() const
{
    const FieldState& state = state_of(m_state);
    return reading_recordset(state).value(state.column);
}

void Field::SetValue(const vb::Variant& value)
{
    const FieldState& state = state_of(m_state);
    auto recordset = recordset_of(state);
    // A table field has no current row to write to. For the others the recordset stays held until
    // set_value returns, unlike the unshared read in Value.
    if (!recordset)
        invalid_operation();
    recordset->set_value(state.column, value);
}

Fields::Fields(std::shared_ptr<detail::FieldOwner> owner)
    : m_owner(std::move(owner))
{
}

long Fields::Count() const
{
    return m_owner ? m_owner->field_count() : 0;
}

bool Fields::Exists(std::string_view name) const
{
    return m_owner && m_owner->find_field(name) >= 0;
}

Field Fields::operator()(std::string_view name) const
{
    // Having no owner is treated like an unknown name, so an empty Fields raises the not-found
    // error here, while Append and Delete report an object that is not set.
    const long index = m_owner ? m_owner->find_field(name) : -1;
    if (index < 0)
        detail::raise(errc::kItemNotFound, "Item not found in this collection: '" + std::string(name) + "'.",
            detail::kSourceFields);
    return Field(m_owner->field_at(index));
}

Field Fields::operator()(long index) const
{
    // With three fields the indexes 0 to 2 pass; -1 and 3 raise.
    if (!m_owner || index < 0 || index >= m_owner->field_count())
        detail::raise(errc::kItemNotFound, "Item not found in this collection.", detail::kSourceFields);
    return Field(m_owner->field_at(index));
}

void Fields::Append(const Field& field)
{
    if (!m_owner || field.IsNothing())
        nothing();
    m_owner->append_field(field.state());
}

void Fields::Delete(std::string_view name)
{
    if (!m_owner)
        nothing();
    m_owner->delete_field(name);
}

namespace detail {

// The base refuses, so an owner takes new fields only by supplying its own version.
void FieldOwner::append_field(const std::shared_ptr<FieldState>&)
{
    raise(errc::kInvalidOperation, "Invalid operation.", kSourceFields);
}

void FieldOwner::delete_field(std::string_view)
{
    raise(errc::kInvalidOperation, "Invalid operation.", kSourceFields);
}

}

}
