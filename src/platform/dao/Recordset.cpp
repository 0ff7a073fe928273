/*
 * Moves a cursor over rows already read into a RecordsetState and gives access to the values of
 * the row it stands on. Recordset is a thin handle: its methods pass through open_state, save
 * Close, and then work on the state it shares with the Field and Fields objects made from it. The
 * position runs from -1, before the first row, to the number of rows, past the last. Deleted rows
 * keep their index and are stepped over, so live_count must agree with the deleted marks. Values
 * come from the edit buffer during an edit and from the rows otherwise.
 */
#include "platform/dao/Recordset.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/SqlNames.h"
#include "platform/dao/State.h"

namespace dao {

using detail::RecordsetState;

namespace detail {

// The first match wins where two columns share a name; -1 means none, which callers must test
// before using it as an index.
long RecordsetState::find_field(std::string_view name) const
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (same_name(names[i], name))
            return static_cast<long>(i);
    return -1;
}

// The index must already be in range, as nothing checks it here. Neither link back to the state
// keeps it alive.
std::shared_ptr<FieldState> RecordsetState::field_at(long index)
{
    auto field = std::make_shared<FieldState>();
    field->definition.name = names[static_cast<std::size_t>(index)];
    field->recordset = weak_from_this();
    field->reading = this;
    field->column = static_cast<int>(index);
    return field;
}

void RecordsetState::require_open() const
{
    if (closed || !connection->is_open())
        raise(errc::kObjectClosed, "Object invalid or no longer set.", kSourceRecordset);
}

void RecordsetState::require_current() const
{
    // The order matters: at either end the position is -1 or the number of rows, which would be no
    // valid index into the deleted marks.
    require_open();
    if (bof || eof)
        raise(errc::kNoCurrentRecord, "No current record.", kSourceRecordset);
    if (deleted[static_cast<std::size_t>(position)])
        raise(errc::kRecordDeleted, "Record is deleted.", kSourceRecordset);
}

vb::Variant RecordsetState::value(int column) const
{
    require_open();
    // During an edit the buffer answers without asking for a current record, so a value just set
    // is read back before it is saved.
    if (mode != EditMode::None)
        return buffer[static_cast<std::size_t>(column)];
    require_current();
    return rows.value(position, column);
}

void RecordsetState::set_value(int column, const vb::Variant& value)
{
    require_open();
    if (mode == EditMode::None)
        raise(errc::kUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.", kSourceField);
    // A column with no source column behind it has nowhere to be saved.
    if (source_columns[static_cast<std::size_t>(column)].empty())
        raise(errc::kFieldNotUpdatable, "Field cannot be updated.", kSourceField);
    buffer[static_cast<std::size_t>(column)] = value;
    dirty[static_cast<std::size_t>(column)] = true;
}

}

namespace {

RecordsetState& open_state(const std::shared_ptr<RecordsetState>& state)
{
    if (!state)
        detail::raise(errc::kObjectNotSet, "Object variable or With block variable not set.", detail::kSourceRecordset);
    state->require_open();
    return *state;
}

// The first row not deleted at or after `from`, or the number of rows when there is none: with
// rows 1 and 2 of four deleted, from 1 it answers 3.
long next_live(const RecordsetState& state, long from)
{
    const long size = state.rows.size();
    while (from < size && state.deleted[static_cast<std::size_t>(from)])
        ++from;
    return from;
}

// The mirror of next_live, answering -1 when no live row is left before.
long previous_live(const RecordsetState& state, long from)
{
    while (from >= 0 && state.deleted[static_cast<std::size_t>(from)])
        --from;
    return from;
}

// Moving away from a row abandons an edit not yet saved, as DAO does.
void arrive(RecordsetState& state, long row)
{
    state.mode = RecordsetState::EditMode::None;
    state.position = row;
    state.bof = state.eof = false;
    // Rows count from 0, so standing on row 4 means 5 were visited. Going back never lowers the
    // figure.
    state.visited = std::max(state.visited, row + 1);
}

[[noreturn]] void no_current_record()
{
    detail::raise(errc::kNoCurrentRecord, "No current record.", detail::kSourceRecordset);
}

}

Recordset::Recordset(std::shared_ptr<RecordsetState> state)
    : m_state(std::move(state))
{
}

bool Recordset::Eof() const
{
    return open_state(m_state).eof;
}

bool Recordset::Bof() const
{
    return open_state(m_state).bof;
}

void Recordset::MoveFirst()
{
    RecordsetState& state = open_state(m_state);
    // With at least one live row the search below is sure to find one, so arrive gets a valid
    // index.
    if (state.live_count == 0)
        no_current_record();
    arrive(state, next_live(state, 0));
}

void Recordset::MoveLast()
{
    RecordsetState& state = open_state(m_state);
    if (state.live_count == 0)
        no_current_record();
    arrive(state, previous_live(state, state.rows.size() - 1));
    // The end has been reached, so RecordCount may now give the full count.
    state.count_known = true;
}

void Recordset::MoveNext()
{
    RecordsetState& state = open_state(m_state);
    if (state.eof)
        no_current_record();
    // From before the first row the search starts at row 0. Stepping off the last row raises
    // nothing: of three rows, position 2 leads to 3 and sets eof, and only the next call raises.
    const long next = next_live(state, state.bof ? 0 : state.position + 1);
    if (next < state.rows.size()) {
        arrive(state, next);
        return;
    }
    state.mode = RecordsetState::EditMode::None;
    state.position = state.rows.size();
    state.eof = true;
    // With no live row left, both ends are true at once, as for an empty recordset.
    state.bof = state.live_count == 0;
    state.count_known = true;
}

void Recordset::MovePrevious()
{
    RecordsetState& state = open_state(m_state);
    if (state.bof)
        no_current_record();
    // From past the end the search starts at the last row; otherwise just before the current one,
    // which may itself be deleted.
    const long previous = previous_live(state, state.eof ? state.rows.size() - 1 : state.position - 1);
    if (previous >= 0) {
        arrive(state, previous);
        return;
    }
    state.mode = RecordsetState::EditMode::None;
    state.position = -1;
    state.bof = true;
    state.eof = state.live_count == 0;
}

long Recordset::RecordCount() const
{
    const RecordsetState& state = open_state(m_state);
    if (state.count_known)
        return state.live_count;
    // Until the end was reached only the rows visited count: on the fourth of ten live rows the
    // answer is 4. Visited also includes rows deleted since, so the live count caps it.
    return std::min(state.visited, state.live_count);
}

Fields Recordset::Fields() const
{
    // Called only for its checks, so that a closed recordset raises here.
    open_state(m_state);
    return dao::Fields(m_state);
}

Field Recordset::Fields(std::string_view name) const
{
    return Fields()(name);
}

Field Recordset::Fields(long index) const
{
    return Fields()(index);
}

vb::Variant Recordset::operator[](std::string_view name) const
{
    const RecordsetState& state = open_state(m_state);
    // Looks the column up before the row, so an unknown name is reported even where there is no
    // current record.
    const long column = state.find_field(name);
    if (column < 0)
        detail::raise(errc::kItemNotFound, "Item not found in this collection: '" + std::string(name) + "'.",
            detail::kSourceFields);
    return state.value(static_cast<int>(column));
}

void Recordset::Close()
{
    // Closing twice, or closing a handle with no state, does nothing.
    if (!m_state || m_state->closed)
        return;
    // The state itself may live on in other handles; this mark makes require_open raise for them
    // before they reach the rows released below.
    m_state->closed = true;
    m_state->rows = detail::RowSet();
    m_state->deleted.clear();
}

}
