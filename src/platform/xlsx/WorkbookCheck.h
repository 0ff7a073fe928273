#pragma once

#include <string>

namespace xlsx {

// Whether every part of a written workbook file is whole. The workbook
// library does not notice when its own temporary files cannot be written (a
// full temporary folder): it then packs the parts cut short and reports
// success. A part cut short no longer ends with the closing tag of its
// first element, and a damaged file is no zip at all.
bool WorkbookIsWhole(const std::string& path);

}
