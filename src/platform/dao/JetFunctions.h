#pragma once

// The Jet functions as SQL functions; private to platform/dao.

struct sqlite3;

namespace dao::detail {

struct Connection;

// Registers vb_format, vb_isdate, ... and the operators vb_add, vb_concat,
// vb_like, ... on a connection. Each runs the VB runtime's function, so a
// query computes exactly what the code computes. An error the runtime raises
// is kept on `connection` and reported as it was raised.
void register_jet_functions(sqlite3* db, Connection* connection);

}
