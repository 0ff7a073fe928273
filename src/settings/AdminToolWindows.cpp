/*
 * Holds the one shared set of openers, created on first use.
 */
#include "settings/AdminToolWindows.h"

namespace settings {

AdminToolWindows& admin_tool_windows()
{
    static AdminToolWindows windows;
    return windows;
}

}
