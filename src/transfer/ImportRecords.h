#pragma once

#include <cstdint>
#include <string>

namespace transfer {

class ImportSession;

// The checks before a line is stored, on the run's equipment file: 1 when
// it may go on, 0 when it is refused (with a status entry) or the lookup
// failed (KD155 / KD171).
std::uint8_t V_ValidateInput(ImportSession& run, const std::string& line);
std::uint8_t T_ValidateInput(ImportSession& run, const std::string& line);

// Store one accepted line in the run's batch, each try a savepoint of it: a
// new Equip row, or the TemplateValue row of a template, item and field
// number replaced. The log line and the status entry are the run's to show;
// a failure after the retries is reported (KD156 / KD172) and stores
// nothing. True when stored.
bool V_InsertRecord(ImportSession& run, const std::string& line);
bool V_TempInsert(ImportSession& run, const std::string& line);

}
