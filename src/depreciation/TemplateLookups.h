#pragma once

#include <string>

namespace depreciation {

// The item's value of its template's field titled "USEFUL LIFE" (or
// "SALVAGE VALUE"), trimmed; "" when the template has no such field or the
// item no value for it. A database that fails every try is reported as
// KD343 (KD344), and the value of an earlier try, or "", is given.
std::string GetUsefulLife(const std::string& itemId, const std::string& templateName);
std::string GetSalvageValue(const std::string& itemId, const std::string& templateName);

}
