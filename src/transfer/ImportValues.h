#pragma once

// The values of an imported line read into the form the program stores
// them in, by the readers of values (services/ValueReaders.h), and checked
// to fit their columns. A line whose value is refused, or does not fit, is
// refused with a word in the run's list like the other checks; no value
// stops the run.

#include <string>
#include <string_view>
#include <vector>

namespace services {
class ImportedDates;
}

namespace transfer {

// Takes the dates of an item line, as the file holds it (Windows-1252
// bytes: a date is plain digits and "/"), into account for the order of the
// day and the month in its file; a line of another count of fields teaches
// nothing. True when one of them reads as two days.
bool LearnItemLineDates(std::string_view line_bytes, services::ImportedDates& dates);

// The number and date fields of an item line's fields (as ImportFields
// gives them), read in place, and every field checked to fit its column.
// Answers why the line is refused, or "".
std::string ItemValuesInStoredForm(std::vector<std::string>& fields, const services::ImportedDates& dates);

// Whether the value of a template line is stored alike in a field that
// holds a number and in one that holds text, so that its field's title
// needs no lookup.
bool TemplateValueReadsAlike(const std::string& value);

// The value of a template line (as ImportFields gives it) in a field so
// titled, read in place when the field holds a number, and checked to fit
// its column. Answers why the line is refused, or "".
std::string TemplateValueInStoredForm(std::string& value, std::string_view title);

}
