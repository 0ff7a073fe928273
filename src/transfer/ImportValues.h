#pragma once

// The numbers and dates of an imported line, read into the form the
// program stores them in. A file may come from the program's own export
// (the stored forms) or from a user's own list (the forms of that user's
// region): a value in the stored form is kept as it stands, one that is
// none but reads as a value the region's way is stored in the stored form,
// and any other refuses the line, so that no text is stored that a reader
// later takes for another value. A number field may hold a text that is no
// number to any reader ("N/A"), as a typed one may; an empty field stays
// empty.

#include <string>
#include <string_view>
#include <vector>

namespace transfer {

// The number and date fields of an item line's fields (as ImportFields
// gives them), read in place. Answers why the line is refused, or "".
std::string ItemValuesInStoredForm(std::vector<std::string>& fields);

// The value of a field that holds a number, named so to the user, read in
// place. Answers why the line is refused, or "".
std::string NumberInStoredForm(std::string& value, std::string_view name);

}
