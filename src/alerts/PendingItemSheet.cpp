/*
 * Holds one replaceable writer callback and runs it, returning an empty path while none is set.
 */
#include "alerts/PendingItemSheet.h"

namespace alerts {

std::function<std::string()>& item_sheet_writer()
{
    static std::function<std::string()> writer;
    return writer;
}

std::string WriteItemSheetForMail() { return item_sheet_writer() ? item_sheet_writer()() : std::string(); }

}
