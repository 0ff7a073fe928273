/*
 * Holds one edit state, created empty and shared by all callers.
 */
#include "mainwindow/layout/PendingServices.h"

namespace mainwindow {

ItemEditState& item_edit_state()
{
    static ItemEditState state;
    return state;
}

}
