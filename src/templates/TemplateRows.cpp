/*
 * Translates between window rows and stored field numbers, comparing them as text.
 */
#include "templates/TemplateRows.h"

#include "templates/frmTemplate.h"

#include "platform/vb/Strings.h"

namespace templates {

int RowOfFieldNumber(const std::string& fieldNum)
{
    const std::string trimmed = vb::Trim(fieldNum);
    for (int row = 1; row <= kTemplateRows; ++row)
        if (trimmed == FieldNumberOfRow(row))
            return row;
    // Callers must test for 0 before indexing with row - 1.
    return 0;
}

std::string FieldNumberOfRow(int row) { return std::to_string(row); }

}
