#pragma once

#include <string>

namespace xlsx {

// Whether every XML entry of a written workbook file is whole. The workbook
// library does not notice when its own temporary files cannot be written (a
// full temporary folder): it then packs entries cut short and reports
// success. An entry cut short no longer ends with the closing tag of its
// first element, and a damaged file is no zip at all.
bool WorkbookIsWhole(const std::string& path);

}
