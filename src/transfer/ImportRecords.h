#pragma once

#include <cstdint>
#include <string>

namespace dao {
class Database;
}

namespace transfer {

class frmImport;

// Holds the equipment file open while an import run lasts, so that each
// line's checks and store do not pay for opening it again; each line's
// store is still a transaction of its own. Without a session (or when the
// file could not be opened for it) every check and store opens the file
// itself.
class ImportSession {
public:
    ImportSession();
    ~ImportSession();
    ImportSession(const ImportSession&) = delete;
    ImportSession& operator=(const ImportSession&) = delete;
};

// The checks before a line is stored: 1 when it may go on, 0 when it is
// refused (with a status entry) or the lookup failed (KD155 / KD171).
std::uint8_t V_ValidateInput(frmImport& w, const std::string& line);
std::uint8_t T_ValidateInput(frmImport& w, const std::string& line);

// Store one accepted line, each try in one transaction: a new Equip row, or
// the TemplateValue row of a template, item and field number replaced. The
// log line and the status entry follow the commit; a failure after the
// retries is reported (KD156 / KD172) and stores nothing. True when stored.
bool V_InsertRecord(frmImport& w, const std::string& line);
bool V_TempInsert(frmImport& w, const std::string& line);

}
