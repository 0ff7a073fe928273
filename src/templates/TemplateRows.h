#pragma once

#include <string>

namespace templates {

// The window row of a stored field number: "1" to "13" after trimming give
// rows 1 to 13; anything else (such as "14", "01" or "") gives 0.
int RowOfFieldNumber(const std::string& fieldNum);

// The stored field number of a row.
std::string FieldNumberOfRow(int row);

}
