#pragma once

#include "schema/TableShape.h"

namespace dao {
class Database;
}

namespace schema {

// What every shipped equipment database holds, old or current: the lookup
// tables with their saved queries, and the built-in category and operating
// statuses. `opStatus` is the operating-status table of the layout built.
void createDeliveredLookups(dao::Database& db, const TableShape& opStatus);

}
