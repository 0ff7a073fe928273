/*
 * Puts up one information box with an OK button, the saved path on a line of its own.
 */
#include "services/WorkbookNotice.h"

#include "platform/forms/Driver.h"

namespace services {

void TellWorkbookSavedUnopened(const std::string& path)
{
    forms::MsgBox("The workbook was saved as:\r\n" + path
            + "\r\n\r\nNo program on this computer opens workbooks; open it from there with a spreadsheet program.",
        forms::vbInformation | forms::vbOKOnly, "Workbook Saved");
}

}
