#pragma once

#include <cstdint>
#include <string>

namespace dao {
class Database;
}

namespace transfer {

class frmImport;

// The checks before a line is stored: 1 when it may go on, 0 when it is
// refused (with a status entry) or the lookup failed (KD155 / KD171).
std::uint8_t V_ValidateInput(frmImport& w, const std::string& line);
std::uint8_t T_ValidateInput(frmImport& w, const std::string& line);

// Store one accepted line, each try in one transaction: a new Equip row, or
// the TemplateValue row of a template, item and field number replaced. The
// log line and the status entry follow the commit; a failure after the
// retries is reported (KD156 / KD172) and stores nothing. True when stored.
// Inside an import batch each try is a savepoint of the batch.
bool V_InsertRecord(frmImport& w, const std::string& line);
bool V_TempInsert(frmImport& w, const std::string& line);

}
