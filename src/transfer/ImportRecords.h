#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace transfer {

class ImportSession;

// The checks before a line is stored, on the run's equipment file: 1 when
// it may go on, 0 when it is refused (with a status entry) or the lookup
// failed (KD155 / KD171).
std::uint8_t V_ValidateInput(ImportSession& run, const std::string& line);
std::uint8_t T_ValidateInput(ImportSession& run, const std::string& line);

// The title of a template's field, for the reading of its value; false when
// the lookup failed in every try (reported as KD171, as the template's own
// lookup is).
bool TemplateFieldTitle(ImportSession& run, const std::string& templateName, const std::string& fieldNumber,
    std::string& title);

// Store one accepted line, given by its fields as ImportFields cut them
// (its numbers and dates in the stored form), in the run's batch, each try
// a savepoint of it: a new Equip row, or the TemplateValue row of a
// template, item and field number replaced. The log line and the status
// entry are the run's to show; a failure after the retries is reported
// (KD156 / KD172) and stores nothing. True when stored.
// An item line's parent item is checked in the same savepoint: it must be
// stored, and the new item must not be among its ancestors (a stored item
// may still name the new identifier as its parent). A line whose parent is
// not stored is refused with a status entry, or, when `missingParent` is
// given, is left to the caller without an entry, the parent's identifier
// written there.
bool V_InsertRecord(ImportSession& run, const std::vector<std::string>& fields, std::string* missingParent = nullptr);
bool V_TempInsert(ImportSession& run, const std::vector<std::string>& fields);

}
