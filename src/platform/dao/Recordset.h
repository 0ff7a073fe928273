#pragma once

#include <memory>
#include <string_view>

#include "platform/dao/Field.h"

namespace dao {

namespace detail {
struct RecordsetState;
}

// The rows of a query, read in full when the recordset opens, so that an open
// recordset holds no lock while another handle writes to the same file.
//
// A recordset over one plain table (opened by the table's name or by a query
// on that table alone) can add, edit and delete rows; the changes go to the
// table at Update or Delete.
//
// EOF and BOF are spelled Eof and Bof: EOF is a macro of the C library.
class Recordset {
public:
    Recordset() = default;
    explicit Recordset(std::shared_ptr<detail::RecordsetState> state);

    bool IsNothing() const { return !m_state; }

    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();

    // The rows visited so far (at least 1 when there are rows), the full
    // count after MoveLast; a recordset opened on a table name knows its
    // full count at once, as DAO's table recordsets do.
    long RecordCount() const;

    dao::Fields Fields() const;
    Field Fields(std::string_view name) const;
    Field Fields(long index) const;
    // rs["e_ID"]: the value in the current row, like rs!e_ID.
    vb::Variant operator[](std::string_view name) const;

    bool Updatable() const;
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete(); // the current row; the position stays on the deleted row

    // Simple criteria only: a field name, "=", and a text in quotes or a
    // number ("e_ID = 'PUMP-1'"), compared without regard to case.
    void FindFirst(std::string_view criteria);
    bool NoMatch() const;

    void Close(); // nothing happens when already closed

    const std::shared_ptr<detail::RecordsetState>& state() const { return m_state; }

private:
    std::shared_ptr<detail::RecordsetState> m_state;
};

}
