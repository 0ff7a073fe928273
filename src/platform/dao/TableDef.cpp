/*
 * Implements the collections of tables and saved queries as thin handles over shared state and a
 * shared connection. Looking up a table reads its fields from the file into a new TableDefState,
 * so two lookups of one table give separate states that do not follow each other's changes. A
 * state without a connection is a draft in memory; TableDefs::Append creates the table and sets
 * the connection. After that, adding, deleting or changing a field alters the file first and the
 * list in memory second, so an error from the file leaves the list as it was.
 */
#include "platform/dao/TableDef.h"

#include "platform/dao/Constants.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/SqlNames.h"
#include "platform/dao/State.h"

namespace dao {

using detail::FieldDefinition;
using detail::FieldState;
using detail::TableDefState;

namespace {

[[noreturn]] void item_not_found(std::string_view name, const char* source)
{
    detail::raise(errc::kItemNotFound, "Item not found in this collection: '" + std::string(name) + "'.", source);
}

// Passes the state through, or raises the error for an unset object variable when the TableDef was
// default-constructed. The result is the caller's own pointer by reference, so it lasts only as
// long as the argument.
const std::shared_ptr<TableDefState>& state_of(const std::shared_ptr<TableDefState>& state)
{
    if (!state)
        detail::raise(errc::kObjectNotSet, "Object variable or With block variable not set.", detail::kSourceTableDefs);
    return state;
}

// The definition of a table as the file holds it now.
std::shared_ptr<TableDefState> load(const std::shared_ptr<detail::Connection>& connection, const std::string& name)
{
    auto table = std::make_shared<TableDefState>();
    table->name = name;
    table->connection = connection;
    for (FieldDefinition& definition : detail::read_field_definitions(*connection, name)) {
        auto field = std::make_shared<FieldState>();
        field->definition = std::move(definition);
        // The table owns its fields and a field points back weakly, so the two do not keep each
        // other alive.
        field->table = table;
        table->fields.push_back(std::move(field));
    }
    return table;
}

// A missing connection is caught here, before it is dereferenced; whether it is open is left to
// the connection itself. Both errors carry the caller's source.
void require_open(const std::shared_ptr<detail::Connection>& connection, const char* source)
{
    if (!connection)
        detail::raise(errc::kObjectNotSet, "Object variable or With block variable not set.", source);
    connection->require_open(source);
}

}

// --- TableDefState -------------------------------------------------------------

namespace detail {

long TableDefState::find_field(std::string_view field_name) const
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (same_name(fields[i]->definition.name, field_name))
            return static_cast<long>(i);
    return -1;
}

// The index is not tested here: callers pass 0 to field_count() - 1, such as a result of
// find_field other than -1.
std::shared_ptr<FieldState> TableDefState::field_at(long index)
{
    return fields[static_cast<std::size_t>(index)];
}

std::vector<FieldDefinition> TableDefState::definitions() const
{
    std::vector<FieldDefinition> out;
    for (const auto& field : fields)
        out.push_back(field->definition);
    return out;
}

void TableDefState::append_field(const std::shared_ptr<FieldState>& field)
{
    // A field with a column number, or with a table that still exists, belongs elsewhere. One
    // whose table has since been destroyed passes, because its weak pointer has expired.
    if (field->column >= 0 || !field->table.expired())
        raise(errc::kInvalidOperation, "Invalid operation: the field belongs to another collection.", kSourceFields);
    if (find_field(field->definition.name) >= 0)
        raise(errc::kFieldDefinedTwice, "Cannot define field more than once.", kSourceFields);
    // A draft writes nothing here, as its fields reach the file when the table is appended. If
    // add_column raises, the field is still unattached and can be appended again.
    if (connection) {
        connection->require_open(kSourceFields);
        add_column(*connection, name, field->definition);
    }
    field->table = weak_from_this();
    fields.push_back(field);
}

void TableDefState::delete_field(std::string_view field_name)
{
    const long index = find_field(field_name);
    if (index < 0)
        raise(errc::kItemNotFound, "Item not found in this collection: '" + std::string(field_name) + "'.",
            kSourceFields);
    if (connection) {
        connection->require_open(kSourceFields);
        // The table is rebuilt from the remaining fields, each copied from the column of its own
        // name: deleting B from A, B, C passes A, C as both fields and sources.
        std::vector<FieldDefinition> kept = definitions();
        kept.erase(kept.begin() + index);
        std::vector<std::string> sources;
        for (const FieldDefinition& definition : kept)
            sources.push_back(definition.name);
        rebuild_table(*connection, name, kept, sources);
    }
    // Detaching the field lets the same object be appended again, since append_field tests this
    // pointer.
    fields[static_cast<std::size_t>(index)]->table.reset();
    fields.erase(fields.begin() + index);
}

// Works only on a table that has its connection, and finds the field by address, so `field` must
// be one of this table's own states.
void TableDefState::change_field(const FieldState& field, const FieldDefinition& changed)
{
    connection->require_open(kSourceField);
    std::vector<FieldDefinition> updated;
    std::vector<std::string> sources;
    for (const auto& each : fields) {
        const bool is_changed = each.get() == &field;
        // The field being changed is left out of the comparison, so a rename that alters only
        // case, "Code" to "CODE", does not clash with itself.
        if (!is_changed && same_name(each->definition.name, changed.name))
            raise(errc::kFieldDefinedTwice, "Cannot define field more than once.", kSourceField);
        updated.push_back(is_changed ? changed : each->definition);
        // Sources keep the old names while `updated` holds the new: renaming A to B pairs field B
        // with source A, and the values move across.
        sources.push_back(each->definition.name);
    }
    rebuild_table(*connection, name, updated, sources);
    // Definitions are assigned in place, after the rebuild has succeeded, so Field handles that
    // share these states see the change.
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i]->definition = updated[i];
}

}

// --- TableDef ------------------------------------------------------------------

TableDef::TableDef(std::shared_ptr<TableDefState> state)
    : m_state(std::move(state))
{
}

std::string TableDef::Name() const
{
    return state_of(m_state)->name;
}

Fields TableDef::Fields() const
{
    return dao::Fields(state_of(m_state));
}

Field TableDef::Fields(std::string_view name) const
{
    return Fields()(name);
}

Field TableDef::Fields(long index) const
{
    return Fields()(index);
}

Field TableDef::CreateField(std::string_view name, int type, long size) const
{
    // Called for its check alone: the new field takes nothing from the table and is not tied to
    // it.
    state_of(m_state);
    FieldDefinition definition { std::string(name), type, size, false, "" };
    // Sizes are settled before validation, which refuses a text size of 0. A memo drops whatever
    // size was given; other types keep theirs.
    if (type == dbText && size == 0)
        definition.size = 255;
    if (type == dbMemo)
        definition.size = 0;
    detail::validate_field(definition);
    auto field = std::make_shared<FieldState>();
    field->definition = std::move(definition);
    return Field(std::move(field));
}

// --- TableDefs -----------------------------------------------------------------

TableDefs::TableDefs(std::shared_ptr<detail::Connection> connection)
    : m_connection(std::move(connection))
{
}

long TableDefs::Count() const
{
    require_open(m_connection, detail::kSourceTableDefs);
    return static_cast<long>(detail::object_names(*m_connection, "table").size());
}

bool TableDefs::Exists(std::string_view name) const
{
    require_open(m_connection, detail::kSourceTableDefs);
    return m_connection->object_type(name) == "table";
}

TableDef TableDefs::operator()(std::string_view name) const
{
    require_open(m_connection, detail::kSourceTableDefs);
    std::string actual;
    if (m_connection->object_type(name, &actual) != "table")
        item_not_found(name, detail::kSourceTableDefs);
    // The definition is loaded under the name object_type reports, not the caller's spelling.
    return TableDef(load(m_connection, actual));
}

TableDef TableDefs::operator()(long index) const
{
    require_open(m_connection, detail::kSourceTableDefs);
    // The names are read again on each call, so an index holds only until a table is added or
    // dropped: after deleting index 0, the former index 1 is index 0.
    const std::vector<std::string> names = detail::object_names(*m_connection, "table");
    if (index < 0 || index >= static_cast<long>(names.size()))
        item_not_found(std::to_string(index), detail::kSourceTableDefs);
    return TableDef(load(m_connection, names[static_cast<std::size_t>(index)]));
}

void TableDefs::Append(const TableDef& table)
{
    require_open(m_connection, detail::kSourceTableDefs);
    const auto& state = state_of(table.state());
    if (state->connection)
        detail::raise(errc::kInvalidOperation, "Invalid operation: the table definition is already appended.",
            detail::kSourceTableDefs);
    // An object of whatever type blocks the name, so a saved query does too. The layer's own
    // prefixes are refused even when no such table exists.
    if (!m_connection->object_type(state->name).empty() || detail::is_internal_table(state->name))
        detail::raise(errc::kTableExists, "Table '" + state->name + "' already exists.", detail::kSourceTableDefs);
    if (state->fields.empty())
        detail::raise(errc::kNoFieldDefined, "No field defined--cannot append TableDef or Index.",
            detail::kSourceTableDefs);
    detail::create_table(*m_connection, state->name, state->definitions());
    // Set last: if create_table raises, the definition remains a draft that can be corrected and
    // appended again. Handles sharing this state now write to the file.
    state->connection = m_connection;
}

void TableDefs::Delete(std::string_view name)
{
    require_open(m_connection, detail::kSourceTableDefs);
    std::string actual;
    if (m_connection->object_type(name, &actual) != "table")
        item_not_found(name, detail::kSourceTableDefs);
    detail::drop_table(*m_connection, actual);
}

// --- QueryDefs -----------------------------------------------------------------

QueryDefs::QueryDefs(std::shared_ptr<detail::Connection> connection)
    : m_connection(std::move(connection))
{
}

long QueryDefs::Count() const
{
    require_open(m_connection, detail::kSourceQueryDefs);
    return static_cast<long>(detail::object_names(*m_connection, "view").size());
}

bool QueryDefs::Exists(std::string_view name) const
{
    require_open(m_connection, detail::kSourceQueryDefs);
    return m_connection->object_type(name) == "view";
}

void QueryDefs::Delete(std::string_view name)
{
    require_open(m_connection, detail::kSourceQueryDefs);
    std::string actual;
    if (m_connection->object_type(name, &actual) != "view")
        item_not_found(name, detail::kSourceQueryDefs);
    // A view has no rows in the field catalog, so a single statement is enough, without the
    // savepoint drop_table uses.
    m_connection->exec("DROP VIEW " + detail::quote_name(actual));
    m_connection->clear_cache();
}

}
