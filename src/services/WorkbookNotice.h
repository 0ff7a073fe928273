#pragma once

#include <string>

namespace services {

// Tells the user, in an information box, that an exported workbook was
// saved at the path although no program on this computer opened it.
void TellWorkbookSavedUnopened(const std::string& path);

}
